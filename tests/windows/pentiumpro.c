/* Code a Pentium cannot run, as the compiler makes it for a Pentium Pro and later (conditional
   moves, and floating-point compares into the flags), and SSE: tests/windows/checks.sh shows
   the processor check refusing each. Built, never run. */
int Larger(int a, int b) { return a > b ? a : b; }
int Below(double a, double b) { return a < b; }
float Sum(const float* p, int n)
{
    float s = 0;
    for (int i = 0; i < n; i++)
        s += p[i];
    return s;
}
int main(void) { return 0; }
