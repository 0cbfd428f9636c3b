# Sourced by scripts that run in phases: `phase NAME COMMAND...` runs one command as a named phase,
# and when the script ends (passing or not) a table gives each phase's wall, user and system time,
# so every run says where its time went. A phase is one external command (not a shell function):
# the caller's `set -e` then stops at its first failure. `phase --answer RC NAME COMMAND...` takes
# the exit code RC as an answer, not a failure: the table does not mark it, and the caller reads it.
# `phase_note TEXT` adds a line under the table.
_phase_log=$(mktemp)
_phase_notes=$(mktemp)
_phase_start=$(date +%s.%N)
TIMEFORMAT='%R %U %S'

phase() {
    local name rc=0 times answer=
    if [ "$1" = --answer ]; then
        answer=$2
        shift 2
    fi
    name=$1
    shift
    # A file of its own: phases run beside one another.
    times=$(mktemp)
    echo "== $name"
    { time "$@" 2>&3 3>&-; } 3>&2 2>"$times" || rc=$?
    echo "$name|$(tail -n 1 "$times")|$([ "$rc" = "$answer" ] && echo 0 || echo "$rc")" >>"$_phase_log"
    echo "== $name: $(tail -n 1 "$times" | awk '{ printf "%.0f s wall, %.0f s user, %.0f s system", $1, $2, $3 }')"
    rm -f "$times"
    return "$rc"
}

# `phase_beside [-g GROUP] COMMAND...` runs phases beside the ones that follow (COMMAND is usually
# a shell function of `phase` lines, run in order); their output is kept until `phase_join [GROUP]`,
# which waits for those of GROUP (all of them when no group is named), prints their output and fails
# if one of them failed. The output of those that failed comes last, next to the table of phases: a
# log is often read from its end.
_phase_beside=()
phase_beside() {
    local out group=-
    if [ "$1" = -g ]; then
        group=$2
        shift 2
    fi
    out=$(mktemp)
    ( trap - EXIT; set -e; "$@" ) >"$out" 2>&1 &
    _phase_beside+=("$group|$!|$out")
}

phase_join() {
    local rc=0 entry rest pid out failed=() kept=()
    for entry in "${_phase_beside[@]}"; do
        if [ $# -gt 0 ] && [ "${entry%%|*}" != "$1" ]; then
            kept+=("$entry")
            continue
        fi
        rest=${entry#*|}
        pid=${rest%%|*}
        out=${rest#*|}
        if wait "$pid"; then
            cat "$out"
            rm -f "$out"
        else
            rc=1
            failed+=("$out")
        fi
    done
    for out in "${failed[@]}"; do
        cat "$out"
        rm -f "$out"
    done
    _phase_beside=("${kept[@]}")
    return "$rc"
}

phase_note() {
    echo "$*" >>"$_phase_notes"
}

_phase_report() {
    local rc=$?
    # A run that stopped early still waits for the phases beside it and shows how they ended.
    [ ${#_phase_beside[@]} -eq 0 ] || phase_join || rc=1
    awk -F'|' -v wall="$(date +%s.%N) - $_phase_start" '
        function mmss(s) { return sprintf("%d:%02d", int(s / 60), int(s) % 60) }
        BEGIN { printf "\n== time per phase (min:s)\n%-24s %8s %8s %8s\n", "phase", "wall", "user", "system" }
        { split($2, t, " "); u += t[2]; s += t[3]
          printf "%-24s %8s %8s %8s%s\n", $1, mmss(t[1]), mmss(t[2]), mmss(t[3]), ($3 != 0 ? "  FAILED" : "") }
        END { split(wall, w, " - "); printf "%-24s %8s %8s %8s\n", "all", mmss(w[1] - w[2]), mmss(u), mmss(s) }' "$_phase_log"
    cat "$_phase_notes"
    rm -f "$_phase_log" "$_phase_notes"
    return "$rc"
}
trap _phase_report EXIT
