// ccdoc50.cpp - code 50: the library's text into the text view's glyphs, with the glyphs the
// view's font lacks taken from font-and-colour entry 1 inside a "\i" 1 ... "\E" span; its string
// and file drivers.
#include "ccdocprn.h"
#include "ccconvin.h"
#include "ccconvrt.h"
#include "ccdocio.h"
#include "zelk_tables.h"

using namespace Code50;

// Converts in steps: Doc50Step hands ConvertDoc50Core the current byte with three neighbours on
// each side, Rules tries its cases in order until one matches, and the core returns how many
// source bytes that used. A case can ask for earlier output to be taken back, which Doc50Step does
// before it writes the new glyphs. bDoc50Flag carries the joining state between steps and
// chHistory looks further back than prev3, so steps must run in text order after ResetDoc50State.
// The file driver can also put a paragraph index in front of the text.
BYTE bDoc50Flag;
// After a one-byte step this is the byte four places before cur; after a longer step it lies
// further back.
static BYTE chHistory;   // prev3 of the previous call
static BYTE chPrev3;     // this call's prev3, the next call's history
static int bInParen;     // inside ")" ... "(": digits take their second form

// Both drivers call this before their walk; without it the first letter would take its form from
// the end of the text converted before.
void ResetDoc50State()
{
    bDoc50Flag = 0;
    chHistory = 0;
    chPrev3 = 0;
    bInParen = 0;
}

namespace {

// Input codes the rules name by value.
const BYTE MARK_02 = 0x02, MARK_04 = 0x04, MARK_06 = 0x06, MARK_07 = 0x07, MARK_0C = 0x0C,
           MARK_0E = 0x0E, MARK_13 = 0x13, MARK_17 = 0x17;
const BYTE SYM_82 = 0x82, SYM_83 = 0x83, SYM_84 = 0x84, LETTER_86 = 0x86, LETTER_88 = 0x88,
           LETTER_89 = 0x89, LETTER_8A = 0x8A, LETTER_8C = 0x8C;

inline BOOL IsMark(BYTE b) { return b && b < 0x18; }
inline BOOL IsLetter(BYTE b) { return b > 0x7F; }

// The output of one step: glyphs, and spans of the second glyph set.
struct Out
{
    // Write position in the caller's buffer. It only moves forward; output of earlier steps is
    // taken back by the driver through the move value.
    BYTE* q;
    void Put(BYTE b)
    {
        // The step's output is a zero-terminated string, so a zero byte would cut it short.
        // Dropping it lets a zero table entry or default argument stand for no glyph.
        if (b)
            *q++ = b;
    }
    // Uses bytes 0 to 2 of lpstrTxtFormat, and Close uses 4 and 5; byte 3 is left out of both.
    void Open()
    {
        *q++ = lpstrTxtFormat[0];
        *q++ = lpstrTxtFormat[1];
        *q++ = lpstrTxtFormat[2];
    }
    void Close()
    {
        *q++ = lpstrTxtFormat[4];
        *q++ = lpstrTxtFormat[5];
    }
    // Costs five bytes besides its glyphs: one glyph gives six bytes, two give seven. Zero
    // arguments add nothing, but the opening and closing bytes are written in any case.
    void Span(BYTE a, BYTE b = 0, BYTE c = 0)
    {
        Open();
        Put(a);
        Put(b);
        Put(c);
        Close();
    }
    // A mark's glyph after a form; the mark 0x0E draws a further glyph.
    void MarkGlyph(BYTE mark)
    {
        Put(MapAt(lpstrChSet, mark));
        if (mark == MARK_0E)
            Put(chTail0E);
    }
};

// The letter pairs: the form of cur in front of a particular following letter.
struct Family
{
    const BYTE* pX1;   // the following letter (pX2 a second one, or null)
    const BYTE* pX2;
    char chNeeds;      // the byte before cur that asks for the form
    int nJoined;       // 1 joined only, 0 not joined only, -1 either
    // Letters that have a form while joined; the position of cur here is the index into
    // pFormJoined. The free pair of tables works the same way.
    const BYTE* pPrevJoined;
    const BYTE* pFormJoined;
    int nFormJoined;   // entries of the form table: a letter beyond it has no form
    const BYTE* pPrevFree;
    const BYTE* pFormFree;
    int nFormFree;
};

template <size_t A, size_t B, size_t C, size_t D>
Family MakeFamily(const BYTE* x1, const BYTE* x2, char chNeeds, int nJoined, const BYTE (&prevJ)[A],
                  const BYTE (&formJ)[B], const BYTE (&prevF)[C], const BYTE (&formF)[D])
{
    // The arrays come in by reference so that their sizes are known here. Only the form tables'
    // lengths are kept, less their closing element, because FormOf must not index past them.
    return { x1, x2, chNeeds, nJoined, prevJ, formJ, int(B) - 1, prevF, formF, int(D) - 1 };
}

// The form of cur in a family, 0 for none (also for a letter beyond a shorter form table).
BYTE FormOf(const Family& f, BYTE cur, BOOL bJoined, BOOL* pbHamze)
{
    // A joined letter found in pPrevJoined is settled there: if its index is past the form table
    // the answer is 0, and the free table is not tried. The free tables serve a joined letter only
    // when pPrevJoined does not list it.
    int i;
    *pbHamze = FALSE;
    if (bJoined && (i = IndexIn(f.pPrevJoined, cur)) >= 0)
        return i < f.nFormJoined ? f.pFormJoined[i] : 0;
    if ((i = IndexIn(f.pPrevFree, cur)) >= 0)
        return i < f.nFormFree ? f.pFormFree[i] : 0;
    return 0;
}

// The test for a nonzero byte keeps the end of the text, passed as 0, from matching a following
// letter.
BOOL IsX(const Family& f, BYTE b) { return b && (b == *f.pX1 || (f.pX2 && b == *f.pX2)); }

// Rule 16: the letter pairs, then the Ye and Yee rules. Gives the bytes consumed, 0 when none
// applies; a move set by a pair whose letter has no form stays for the rules after it.
int LetterPairs(BYTE prev3, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3, Out& o,
                int* pnMove)
{
    BOOL bJoined = bDoc50Flag != 0;
    // The order matters twice: the first family that yields a form wins, and FAMILY_B, FAMILY_E
    // and the test for k up to 3 below refer to positions in this list. A family inserted or moved
    // here needs those numbers changed as well.
    const Family aFamilies[] = {
        MakeFamily(&chHe, nullptr, '1', -1, lpstrHe_GerdChasban, lpstrChasbanToHe_Gerd,
                   lpstrHe_GerdNoChasban, lpstrNotChasbanToHe_Gerd),
        MakeFamily(&chNon, nullptr, '1', 1, lpstrPrevZe, lpstrChasbanToNon, lpstrPrevZe,
                   lpstrChasbanToNon),
        MakeFamily(&chRe, nullptr, '1', -1, lpstrPrevRe, lpstrChasbanToRe, lpstrPrevRe,
                   lpstrNotChasbanToRe),
        MakeFamily(&chZe, nullptr, '1', 1, lpstrPrevZe, lpstrChasbanToZe, lpstrPrevZe,
                   lpstrChasbanToZe),
        MakeFamily(&chRe, &chZe, '2', -1, lpstrPrevReZe, lpstrChasbanToReZe, lpstrPrevReZe,
                   lpstrNotChasbanToReZe),
        MakeFamily(&chBMim, nullptr, '1', -1, lpstrBigMimChasban, lpstrChasbanToBigMim,
                   lpstrPrevBigMim, lpstrNotChasbanToBigMim),
        MakeFamily(&chJim, nullptr, '1', 0, lpstrPrevGim, lpstrChasbanToGim, lpstrPrevGim,
                   lpstrChasbanToGim),
        MakeFamily(&chHej, nullptr, '1', 0, lpstrPrevHe, lpstrChasbanToHe, lpstrPrevHe,
                   lpstrChasbanToHe),
        MakeFamily(&chKhe, nullptr, '1', 0, lpstrPrevKhe, lpstrChasbanToKhe, lpstrPrevKhe,
                   lpstrChasbanToKhe),
        MakeFamily(&chMim, nullptr, '1', 0, lpstrPrevMim, lpstrNotChasbanToMim, lpstrPrevMim,
                   lpstrNotChasbanToMim),
    };
    const int FAMILY_B = 1, FAMILY_E = 4;
    for (int k = 0; k < int(sizeof aFamilies / sizeof aFamilies[0]); k++) {
        const Family& f = aFamilies[k];
        // The digit before cur selects the family. With nJoined at 1 a free letter skips the
        // family, with 0 a joined one does, and -1 lets both through.
        if (prev1 != (BYTE)f.chNeeds || (f.nJoined >= 0 && f.nJoined != (bJoined ? 1 : 0)))
            continue;
        BOOL bHamze;
        // A move of -1 makes the driver step its output back one byte before writing, so that the
        // form takes the place of what the digit in prev1 left there.
        if (IsX(f, next1)) {
            *pnMove = -1;
            BYTE form = FormOf(f, cur, bJoined, &bHamze);
            if (!form)
                continue;
            // This family does not fold the following letter into the form, so that letter is
            // drawn too, from the code 0x10 below its own. Meem shares one span with it; other
            // letters stand before the span.
            if (k == FAMILY_E) {
                // The form, then the following letter's own glyph of the second set.
                if (cur == chMim) {
                    o.Span(form, (BYTE)(next1 - 0x10));
                } else {
                    o.Put(form);
                    o.Span((BYTE)(next1 - 0x10));
                }
            } else {
                o.Span(form);
            }
            // Both cur and the following letter are used up, so the following letter never gets a
            // step of its own.
            return 2;
        }
        // The same pair with a mark between its letters: cur, mark and following letter make three
        // bytes, and the mark's glyph goes inside the span behind the form.
        if (k != FAMILY_E && InTable(lpstrErb, next1) && IsX(f, next2)) {
            *pnMove = -1;
            BYTE form = FormOf(f, cur, bJoined, &bHamze);
            if (!form)
                continue;
            o.Open();
            o.Put(form);
            o.MarkGlyph(next1);
            // In families 1 to 3 this letter gets one more glyph, picked by the same mark.
            if (cur == LETTER_8C && k >= FAMILY_B && k <= 3)
                o.Put(MapAt(lpstrHamzeErbs, next1));
            o.Close();
            return 3;
        }
        if (k == FAMILY_E) {
            // Here cur is the second letter of the pair, reached on its own because something
            // stood between it and the first. prev3 is then the first letter, and only cur is
            // consumed.
            if ((cur == chRe || cur == chZe) && InTable(lpstrPrevReZe, prev3)) {
                *pnMove = -1;
                o.Span((BYTE)(cur - 0x10));
                return 1;
            }
            // Looks ahead for meem, one byte, "2" and then one of the two letters. Meem is drawn
            // now; when the walk gets to that letter, "2" is in prev1 and meem in prev3, which is
            // what the case above tests.
            if (cur == chMim && next2 == '2' && (next3 == chRe || next3 == chZe)) {
                *pnMove = -1;
                o.Span(chMimReZe);
                return 1;
            }
        }
    }
    // Family k: the letter after meem.
    int i;
    // The lookup is turned round here: cur is fixed, and the index of the following letter chooses
    // the form. It holds only for a meem that is not joined to the letter before it.
    if (cur == chMim && prev1 == '1' && !bJoined) {
        if ((i = IndexIn(lpstrNextMim, next1)) >= 0) {
            *pnMove = -1;
            o.Span(EntryAt(lpstrChasbanToMim, i));
            return 2;
        }
        if (InTable(lpstrErb, next1) && (i = IndexIn(lpstrNextMim, next2)) >= 0) {
            *pnMove = -1;
            o.Open();
            o.Put(EntryAt(lpstrChasbanToMim, i));
            o.MarkGlyph(next1);
            o.Close();
            return 3;
        }
    }

    // Ye and Yee: no "1" and no move.
    const int nPrevYe = int(sizeof lpstrPrevYe) - 1;
    // A joined letter may not be one of the last three entries of lpstrPrevYe. With ten entries,
    // for example, indexes 0 to 6 pass when joined and 0 to 9 when free.
    if ((i = IndexIn(lpstrPrevYe, cur)) >= 0 && InTable(lpstrErb, next1) && next2 == chYe &&
        (!bJoined || i < nPrevYe - 3)) {
        BYTE form = bJoined ? EntryAt(lpstrChasbanToYe, i) : EntryAt(lpstrNotChasbanToYe, i);
        if (form) {
            o.Span(form, MapAt(lpstrChSet, next1));
            return 3;
        }
    }
    if (next1 == chYee && (i = IndexIn(lpstrPrevYee, cur)) >= 0) {
        BYTE form = bJoined ? EntryAt(lpstrChasbanToYee, i) : EntryAt(lpstrNotChasbanToYee, i);
        if (form) {
            o.Span(form);
            return 2;
        }
    }
    if (cur == LETTER_8A && next1 == MARK_07) {
        o.Put(ch8A07First);
        o.Put(ch8A07Second);
        o.Span(ch8A07Span);
        return 2;
    }
    // A mark stands between cur and the final letter. If MARK_02 follows as well, the form comes
    // from the Ye tables, a second span is added and four bytes are consumed. A letter missing
    // from lpstrPrevYe then gets form 0 and the rule does not apply.
    if (InTable(lpstrErb, next1) && next2 == chYee && (i = IndexIn(lpstrPrevYee, cur)) >= 0) {
        BOOL bYe = next3 == MARK_02;
        int j = IndexIn(lpstrPrevYe, cur);
        BYTE form = bYe ? (j < 0 ? 0 : bJoined ? EntryAt(lpstrChasbanToYe, j) : EntryAt(lpstrNotChasbanToYe, j))
                        : (bJoined ? EntryAt(lpstrChasbanToYee, i) : EntryAt(lpstrNotChasbanToYee, i));
        if (form) {
            o.Span(form, MapAt(lpstrChSet, next1));
            if (bYe)
                o.Span(chYeeYeSpan);
            return bYe ? 4 : 3;
        }
    }
    // Zero sends Rules on to its later cases with the same Out, and a move already set to -1 still
    // applies to whatever they write.
    return 0;
}

// Rules 1-15 and 17-27 around the letter pairs; gives the bytes consumed.
int Rules(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2, BYTE next3,
          Out& o, int* pnMove)
{
    BOOL bJoined = bDoc50Flag != 0;
    int i;
    // In the stored order ")" comes first: it opens a span and leaves it open across steps, and
    // "(" ends it. Each of the two therefore writes only its half of the span bytes.
    if (cur == '(') {
        o.Put(chParenEnd);
        o.Close();
        bInParen = 0;
        return 1;
    }
    if (cur == ')') {
        o.Open();
        bInParen = 1;
        return 1;
    }
    // Matches the second lam of the word. The first lam has already been written by earlier steps,
    // so the move takes it back: one byte, or two when MARK_02 stood between the lams.
    if (cur == chLam && next1 == MARK_0C && next2 == chAllahEnd &&
        (prev1 == chLam || (prev2 == chLam && prev1 == MARK_02))) {
        // The flag now describes the lam just before, whose output is being replaced. It is
        // cleared when prev2 is neither a joining letter nor a mark, or when prev2 is lam and
        // chHistory does not join, so that the right one of the two forms below is chosen.
        if ((prev2 == chLam && !InTable(lpstrPerChasban, chHistory)) ||
            (!InTable(lpstrPerChasban, prev2) && prev2 > 0x17))
            bDoc50Flag = 0;
        BOOL bKasra = prev1 != chLam;
        if (bDoc50Flag)
            o.Span(chAllahJoined0, bKasra ? chAllahJoinedKasra : 0, chAllahJoined1);
        else {
            o.Put(chAllah0);
            if (bKasra)
                o.Put(chAllahKasra);
            o.Put(chAllah1);
        }
        *pnMove = bKasra ? -2 : -1;
        return 3;
    }
    // Must stay ahead of the lpstrFormat1 switch, where 0x82 by itself is taken as a single byte
    // and writes the bare format bytes.
    if (cur == SYM_82 && next1 == MARK_04) {
        o.Span(ch8204Span);
        o.Put(ch8204);
        return 2;
    }
    if ((i = IndexIn(lpstrTanvinErb, cur)) >= 0) {
        o.Span(EntryAt(lpstrTanvinViwErb, i));
        // The fifth entry is drawn with its base glyph behind the span as well; the others have
        // the span alone.
        if (i == 4)
            o.Put(MapAt(lpstrChSet, cur));
        return 1;
    }
    if (cur == chKaf && prev1 == '1') {
        *pnMove = -1;
        o.Span(bJoined ? chKafOneJoined : chKafOne);
        // A mark after this form is consumed here too, and its glyph goes behind the closed span,
        // unlike the letter pairs, which keep it inside.
        if (InTable(lpstrErb, next1)) {
            o.MarkGlyph(next1);
            return 2;
        }
        return 1;
    }
    if (cur == chBMim && prev1 == '2') {
        *pnMove = -1;
        o.Span(bJoined ? chBMimTwoJoined : chBMimTwo);
        return 1;
    }
    // Rewrites a lam and its mark that are already out, hence the move of -2; the mark's glyph is
    // written again from lpstrViwErb.
    if (cur == '"' && InTable(lpstrErb, prev1) && prev2 == chLam && next1 == SYM_83) {
        // bDoc50Flag already speaks of the lam, so the join in front of the lam is worked out
        // afresh: prev3 decides, or chHistory when prev3 is itself a mark.
        BOOL bLeadJoins = (InTable(lpstrPerChasban, prev3) && !InTable(lpstrErab, prev3)) ||
                          (InTable(lpstrErab, prev3) && InTable(lpstrPerChasban, chHistory));
        o.Put(bLeadJoins ? chQuoteLeadJoined : chQuoteLead);
        o.Put(chQuoteGlyph);
        o.Put(EntryAt(lpstrViwErb, IndexIn(lpstrErb, prev1)));
        o.Span(chQuoteSpan);
        *pnMove = -2;
        return 2;
    }
    if (cur == chLa && (i = IndexIn(lpstrErb, next1)) >= 0) {
        int n = 2;
        if (next2 == 'a') {
            o.Span(bJoined ? chLaWithAJoined : chLaWithA);
            n = 3;
        } else {
            // In lpstrLa_A the joined forms start four places after the free ones, so entry 0 and
            // entry 4 are the same shape, free and joined.
            o.Put(EntryAt(lpstrLa_A, bJoined ? 4 : 0));
        }
        o.Put(EntryAt(lpstrViwErb, i));
        return n;
    }
    // Kaf after "2": both were written by earlier steps, so the two cases in this block set a move
    // of -2 and draw the kaf again together with what follows.
    if (prev1 == chKaf && prev2 == '2') {
        // Mark and alef after the lam may come in either order. With 0x06 in next2 and the alef in
        // next3, m is 0x06 and x the alef; the reverse order gives the same two values.
        BYTE x = next2 > 0x7F ? next2 : next3;
        BYTE m = next2 && next2 < 0x18 ? next2 : next3;
        if (IsMark(cur) && IsMark(m) &&
            (next1 == chLa || (next1 == chLam && InTable(lpstrAlef, x))) &&
            !InTable(lpstrPerChasban, chHistory)) {
            o.Open();
            o.Put(chKafLam);
            o.Put(MapAt(lpstrChSet, cur));
            // These two marks have glyphs of their own inside the span; the rest take the base
            // glyph, which belongs behind the closed span.
            if (m == MARK_06 || m == MARK_13) {
                o.Put(m == MARK_06 ? chKafLam06 : chKafLam13);
                o.Close();
            } else {
                o.Close();
                o.Put(MapAt(lpstrChSet, m));
            }
            *pnMove = -2;
            return next1 == chLa ? 3 : 4;
        }
        // The letter after kaf is cur, or next1 when a mark stands between them.
        BYTE y = cur > 0x7F ? cur : next1;
        if ((i = IndexIn(lpstrPrevKaf, y)) >= 0) {
            BOOL bA = next1 == 'a' || next2 == 'a';
            BOOL bBeforeJoins = InTable(lpstrPerChasban, prev3) ||
                                (!InTable(lpstrPerChasban, prev3) && InTable(lpstrPerChasban, chHistory));
            BYTE form = bBeforeJoins ? EntryAt(lpstrChasbanToKaf, i)
                                     : (bA ? chKafA : EntryAt(lpstrNotChasbanToKaf, i));
            o.Open();
            o.Put(form);
            if (IsMark(cur))
                o.Put(MapAt(lpstrChSet, cur));
            o.Close();
            if (InTable(lpstrKoll, form))
                o.Put(MapAt(lpstrChSet, cur));
            *pnMove = -2;
            // Counts cur, then next1 if it is a listed letter, then the "a". Mark and letter give
            // 1 + 1 = 2; mark, letter and "a" give 3.
            int n = 1 + (InTable(lpstrPrevKaf, next1) ? 1 : 0);
            if (bA) {
                n++;
                // For mark, letter and "a" the core finds no byte of 0x80 or above in the places
                // it tests, so this 0 carries over to the next step.
                bDoc50Flag = 0;
            }
            return n;
        }
    }
    if (InTable(lpstrAlef, cur) && next1 == 'a') {
        o.Put((BYTE)(cur - 0x5C));
        return 2;
    }
    if (InTable(lpstrFormat1, cur)) {
        switch (cur) {
        case 'c': o.Span(chSymC); return 1;
        case 'j': o.Span(chSymJ); return 1;
        case 'k': o.Span(chSymK); return 1;
        case 'l': o.Span(chSymL); return 1;
        case 'p': o.Span(chSymP); return 1;
        case 'r': o.Span(chSymR); return 1;
        case 's': o.Span(chSymS); return 1;
        case 'v': o.Span(chSymV); return 1;
        case 'w': o.Span(chSymW); return 1;
        case 'f':
            o.Span(bJoined ? chSymFJoined : chSymF);
            o.Put(chSymFTail);
            // The core does not set the flag from a byte below 0x80, so a symbol that joins onward
            // has to set it itself.
            bDoc50Flag = 1;
            return 1;
        case 'm': o.Put(chSymM); return 1;
        case 'u':
            o.Open();
            // After a mark one more glyph goes first: a joining one when both sides connect,
            // otherwise a space.
            if (InTable(lpstrErab, prev1))
                o.Put(bJoined && InTable(lpstrChasbanToNext, next1) ? chSymUJoin : ' ');
            o.Put(prev1 == MARK_02 ? chSymU02 : prev1 == MARK_0E ? chSymU0E : chSymU);
            o.Close();
            return 1;
        case 'z':
            // At the end of the text next1 is 0, which is not a space, so a joined "z" takes its
            // joined form there as well.
            if (bJoined && next1 != ' ') {
                o.Put(chSymZJoined1);
                o.Put(chSymZJoined2);
                bDoc50Flag = 1;
            } else {
                o.Put(' ');
                o.Put(chSymZ);
                bDoc50Flag = 0;
            }
            return 1;
        case '#': o.Put(chSymHash1); o.Put(chSymHash2); return 1;
        case '.': o.Span(chSymDot); o.Put(chSymDotTail); return 1;
        case '`': o.Span(chSymGrave); o.Put(chSymGraveTail); return 1;
        case '[': o.Span(chSymOpen); return 1;
        case ']': o.Span(chSymClose); return 1;
        case SYM_82:
        case SYM_83:
            // Copies all six bytes directly, including byte 3, which Open and Close leave out.
            for (int k = 0; k < 6; k++)
                *o.q++ = lpstrTxtFormat[k];
            return 1;
        case SYM_84:
            if (next1 == ';' || next2 == ';') {
                o.Span(chHamzaSemi1, chHamzaSemi2);
                // The core passes over 0x84 when it sets the flag from the consumed letters, so
                // the value given here is what the next step sees, unless lpstrNotNextChasban
                // lists 0x84.
                bDoc50Flag = 1;
                return 2;
            }
            if (InTable(lpstrErb, next1)) {
                o.Span(chHamzaMark1, chHamzaMark2, chHamzaMark3);
                o.Put(MapAt(lpstrChSet, next1));
                bDoc50Flag = 1;
                return 3;
            }
            if (prev1 == 0x01 && next1 == MARK_17) {
                o.Put(bJoined ? chHamza17Joined : chHamza17);
                o.Put(chHamza17Tail);
                return 2;
            }
            break;   // goes on with the symbols of the second list
        }
    }
    if (InTable(lpstrFormat2, cur)) {
        switch (cur) {
        case 'e': o.Put(chSymE); o.Span(chSymESpan); return 1;
        case 'h': o.Put(chSymH); return 1;
        case 'i': o.Put(chSymI); return 1;
        case 'n': o.Put(chSymN); return 1;
        case 'q': o.Put(chSymQ); return 1;
        case 'x': o.Put(chSymX); return 1;
        case 'o': o.Span(chSymO); return 1;
        case 'y': o.Put(chSymY1); o.Put(chSymY2); return 1;
        case '^':
            o.Put(chSymCaret1);
            o.Span(chSymCaretSpan);
            o.Put(chSymCaret2);
            return 1;
        case '>':
            o.Put(chSymGt1);
            o.Span(chSymGtSpan);
            o.Put(chSymGt2);
            o.Put(chSymGt3);
            return 1;
        default:
            // A backslash has no glyph of its own here: it goes on to the base map.
            if ((i = IndexIn(lpstrSumForm2, cur)) >= 0) {
                o.Span(EntryAt(lpstrSumF2Viw, i));
                return 1;
            }
        }
    }
    // These two letters have their own lam forms, so they are tested before the general rule for
    // lam, mark and alef that follows.
    if (cur == chLam && (i = IndexIn(lpstrErb, next1)) >= 0 &&
        (next2 == LETTER_86 || next2 == LETTER_88)) {
        if (next2 == LETTER_86) {
            o.Put(bJoined ? chLam86Joined : chLam86);
            o.Put(EntryAt(lpstrViwErb, i));
        } else {
            o.Put(bJoined ? chLam88Joined : chLam88);
            o.Put(EntryAt(lpstrViwErb, i));
            o.Span(chLam88Span);
        }
        if (next1 == MARK_0E)
            o.Put(chTail0E);
        // A MARK_02 behind the letter is swallowed along with it and gets no glyph of its own.
        return next3 == MARK_02 ? 4 : 3;
    }
    if (cur == chLam && (i = IndexIn(lpstrErb, next1)) >= 0 && InTable(lpstrAa, next2)) {
        int a = IndexIn(lpstrAa, next2);
        int n = 3;
        if (next3 == 'a') {
            o.Span(bJoined ? chLamMarkAJoined : chLamMarkA);
            n = 4;
        } else {
            // Column a is the kind of alef: with a at 2, the free form is entry 2 and the joined
            // one entry 6.
            o.Put(EntryAt(lpstrLa_A, bJoined ? 4 + a : a));
        }
        o.Put(EntryAt(lpstrViwErb, i));
        return n;
    }
    int n = LetterPairs(prev3, prev1, cur, next1, next2, next3, o, pnMove);
    if (n)
        return n;
    if (bInParen && (i = IndexIn(lpstrAdad, cur)) >= 0) {
        o.Put(EntryAt(lpstrNewAdad, i));
        return 1;
    }
    if (cur == LETTER_8C && next1 == MARK_02) {
        o.Span(bJoined ? ch8C02Joined : ch8C02, ch8C02Tail);
        return 2;
    }
    if (cur == MARK_06 && InTable(lpstrAlefYe, prev1) && prev3 != chLam) {
        o.Span(chAlefYe06);
        return 1;
    }
    // One input code stands for two marks: the shared chTashdid goes first, then the vowel at the
    // same index in lpstrEe.
    if ((i = IndexIn(lpstrTashdid, cur)) >= 0) {
        o.Put(chTashdid);
        o.Put(EntryAt(lpstrEe, i));
        return 1;
    }
    if ((i = IndexIn(lpstrYee, cur)) >= 0 && next1 == MARK_02) {
        o.Put(cur == LETTER_89 && bJoined ? chYee89Joined : EntryAt(lpstrNewYee, i));
        o.Span(chYeeSpan);
        return 2;
    }
    // The form depends on the letter after next, with next1 taken as the mark between. A combined
    // mark is split in two as in the lpstrTashdid rule, but inside the span.
    if (cur == chLam && prev1 == '1' && (i = IndexIn(lpstrNextLam, next2)) >= 0) {
        o.Open();
        o.Put(EntryAt(lpstrChasbanToNextLam, i));
        int t = IndexIn(lpstrTashdid, next1);
        if (t >= 0) {
            o.Put(chTashdid);
            o.Put(EntryAt(lpstrEe, t));
        } else {
            o.Put(MapAt(lpstrChSet, next1));
        }
        o.Close();
        return 3;
    }
    if (cur == chLam && (i = IndexIn(lpstrAa, next1)) >= 0) {
        o.Put(EntryAt(lpstrLa_A, bJoined ? 4 + i : i));
        return 2;
    }
    if ((i = IndexIn(lpstrTaZa, cur)) >= 0) {
        // Looks through marks to find the next letter: directly after cur, behind one mark, or in
        // next3 behind a mark or a "2".
        BOOL bJoinsNext =
            (InTable(lpstrChasbanToNext, next1) && !InTable(lpstrErab, next1)) ||
            (InTable(lpstrErab, next1) && InTable(lpstrChasbanToNext, next2)) ||
            ((InTable(lpstrErab, next2) || next2 == '2') && InTable(lpstrChasbanToNext, next3));
        if (bJoinsNext) {
            // Each letter owns three entries: joined to the previous letter only, to both sides,
            // to the next only. For i = 1 these are entries 3, 4 and 5. A letter that joins on
            // neither side goes on to the later rules.
            o.Put(EntryAt(lpstrChasbanTaZa, 3 * i + (bJoined ? 1 : 2)));
            return 1;
        }
        if (bJoined) {
            o.Put(EntryAt(lpstrChasbanTaZa, 3 * i));
            return 1;
        }
    }
    if ((i = IndexIn(lpstrHroof, cur)) >= 0 && InTable(lpstrFormat, prev1)) {
        o.Put(EntryAt(lpstrHroofChasban, i));
        return 1;
    }
    if (bJoined && (i = IndexIn(lpstrDoubelState, cur)) >= 0) {
        o.Put(EntryAt(lpstrDoubelState_Ch, i));
        return 1;
    }
    // The last resort consumes one byte whether or not the map has a glyph for it, so the walk
    // always moves on.
    o.Put(MapAt(lpstrChSet, cur));
    return 1;
}

} // namespace

int ConvertDoc50Core(BYTE prev3, BYTE prev2, BYTE prev1, BYTE cur, BYTE next1, BYTE next2,
                     BYTE next3, BYTE* out, int* rnOutAdvance)
{
    // The old chPrev3 must be saved before it is overwritten, or the history would merely equal
    // prev3.
    chHistory = chPrev3;
    chPrev3 = prev3;
    Out o = { out };
    *rnOutAdvance = 0;
    int n = Rules(prev3, prev2, prev1, cur, next1, next2, next3, o, rnOutAdvance);
    *o.q = 0;
    // Never past the end of the text.
    int nAvail = next1 ? (next2 ? (next3 ? 4 : 3) : 2) : 1;
    // Some rules return a fixed count without testing the last byte. 0x84 with a mark at the end
    // of the text asks for 3, but next2 is 0, so nAvail is 2 and the walk stops on the terminator.
    if (n > nAvail)
        n = nAvail;

    // The last letter consumed decides the flag, and a letter in lpstrNotNextChasban clears it
    // outright. Marks and other bytes below 0x80 leave it alone, so a join reaches across them:
    // letter and mark with n = 2 keep the letter's value.
    if (InTable(lpstrNotNextChasban, cur)) {
        bDoc50Flag = 0;
    } else if (cur != SYM_84) {
        if (cur >= 0x80)
            bDoc50Flag = InTable(lpstrPerChasban, cur) ? 1 : 0;
        if (n == 2 && next1 >= 0x80)
            bDoc50Flag = InTable(lpstrPerChasban, next1) ? 1 : 0;
        if (n >= 3 && next2 >= 0x80)
            bDoc50Flag = InTable(lpstrPerChasban, next2) ? 1 : 0;
    }
    return n;
}

// ---- drivers -------------------------------------------------------------------------------

namespace {

const BYTE PARAGRAPH_MARK_50 = 0xB1;

struct Doc50Ctx
{
    // Selects which count limits a move back: the paragraph's length when set, nText otherwise.
    BOOL bParag;
    CCParagIndex idx;
    long nText;   // bytes written since the start of the text
};

int Doc50Step(const BYTE* pStart, const BYTE* p, CCDocOut& out, void* pv)
{
    Doc50Ctx& ctx = *(Doc50Ctx*)pv;
    CCParagIndex& idx = ctx.idx;
    int nLen = FormatCodeLength(p);
    // Format codes are copied as they are and leave the joining state untouched, but their bytes
    // still count in the paragraph length and file position.
    if (nLen) {
        out.Put(p, nLen);
        idx.nParagLen += nLen;
        idx.dnPos += nLen;
        ctx.nText += nLen;
        return nLen;
    }
    // Once nRemaining is 0 there is no index entry left, and a further mark goes through the core
    // like other text.
    if (ctx.bParag && *p == PARAGRAPH_MARK_50 && idx.nRemaining > 0) {
        // EndParagraph works on the FILE itself, so what out still holds has to be written first.
        out.Flush();
        idx.EndParagraph(out.fp);
        return 1;
    }
    // The longest step is the four-byte Yee rule: spans of seven and six bytes, 14 with the
    // terminator. A rule that writes more must be checked against this size.
    BYTE achStep[20];
    // Each look-ahead byte is read only if the one before it is not zero, so nothing behind the
    // terminator is touched.
    BYTE next1 = p[1], next2 = next1 ? p[2] : 0, next3 = next2 ? p[3] : 0;
    int nMove = 0;
    // Positions in front of the text read as spaces.
    int n = ConvertDoc50Core(p - pStart >= 3 ? p[-3] : ' ', p - pStart >= 2 ? p[-2] : ' ',
                             p - pStart >= 1 ? p[-1] : ' ', *p, next1, next2, next3, achStep, &nMove);
    if (nMove) {
        // Never before the text, nor into the paragraph written before.
        long nBack = MoveDocOutBack(out, ctx.bParag ? (long)idx.nParagLen : ctx.nText, nMove);
        // The counters go back by what was really taken, which can be less than the move asked for
        // at the start of a text or paragraph.
        idx.dnPos -= nBack;
        idx.nParagLen -= nBack;
        ctx.nText -= nBack;
    }
    int nOut = (int)strlen((const char*)achStep);
    PutDocStep(out, achStep, nOut);
    idx.nParagLen += nOut;
    idx.dnPos += nOut;
    ctx.nText += nOut;
    return n;
}

} // namespace

char* ConvertDoc50String(const char* src, char* dest, int nDestSize)
{
    ResetDoc50State();
    Doc50Ctx ctx = { FALSE, { 0, -1, 0, 0, 0, 0, FALSE }, 0 };
    WalkDocString(src, dest, nDestSize, Doc50Step, &ctx);
    return dest;
}

BOOL ConvertDoc50File(FILE* in, FILE* out, int nParagOpt, CProgressCtrl* pProgress)
{
    ResetDoc50State();
    Doc50Ctx ctx = { nParagOpt != 0, { 0, -1, 0, 0, 0, 0, FALSE }, 0 };
    if (ctx.bParag) {
        int n = CountDoc50Paragraphs(in);
        // The count is stored in 16 bits. A larger one fails here, before anything is written to
        // out.
        if (n > 0xFFFF)
            return FALSE;
        ctx.idx.nRemaining = n;
        fseek(out, 0, SEEK_SET);
        PutU16(out, n);
        // The text starts behind a four-byte head and six bytes for each paragraph; three
        // paragraphs put it at 4 + 18 = 22.
        ctx.idx.dnParagAddr = ctx.idx.dnPos = 4 + 6 * n;
        fseek(out, (long)ctx.idx.dnPos, SEEK_SET);
    }
    BOOL bOk = WalkDocFile(in, out, Doc50Step, &ctx, pProgress);
    if (bOk && ctx.bParag) {
        // The longest paragraph is known only after the walk, so its field at offset 2 is filled
        // in last. The stream is then set back to the end of the text.
        fseek(out, 2, SEEK_SET);
        PutU16(out, ctx.idx.nMaxParagLen);
        fseek(out, (long)ctx.idx.dnPos, SEEK_SET);
        // The file has been written in full by now; the result only reports that the index went
        // bad.
        if (ctx.idx.bBad)
            bOk = FALSE;
    }
    return bOk;
}
