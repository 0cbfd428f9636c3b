# Sourced by scripts that run in phases: `phase NAME COMMAND...` runs one command as a named phase,
# and when the script ends (passing or not) a table gives each phase's wall, user and system time,
# so every run says where its time went. A phase is one external command (not a shell function):
# the caller's `set -e` then stops at its first failure.
_phase_log=$(mktemp)
_phase_start=$(date +%s.%N)
TIMEFORMAT='%R %U %S'

phase() {
    local name=$1 rc=0
    shift
    echo "== $name"
    { time "$@" 2>&3 3>&-; } 3>&2 2>"$_phase_log.t" || rc=$?
    echo "$name|$(tail -n 1 "$_phase_log.t")|$rc" >>"$_phase_log"
    echo "== $name: $(tail -n 1 "$_phase_log.t" | awk '{ printf "%.0f s wall, %.0f s user, %.0f s system", $1, $2, $3 }')"
    return "$rc"
}

_phase_report() {
    local rc=$?
    awk -F'|' -v wall="$(date +%s.%N) - $_phase_start" '
        function mmss(s) { return sprintf("%d:%02d", int(s / 60), int(s) % 60) }
        BEGIN { printf "\n== time per phase (min:s)\n%-24s %8s %8s %8s\n", "phase", "wall", "user", "system" }
        { split($2, t, " "); u += t[2]; s += t[3]
          printf "%-24s %8s %8s %8s%s\n", $1, mmss(t[1]), mmss(t[2]), mmss(t[3]), ($3 != 0 ? "  FAILED" : "") }
        END { split(wall, w, " - "); printf "%-24s %8s %8s %8s\n", "all", mmss(w[1] - w[2]), mmss(u), mmss(s) }' "$_phase_log"
    rm -f "$_phase_log" "$_phase_log.t"
    return "$rc"
}
trap _phase_report EXIT
