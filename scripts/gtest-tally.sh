# Sourced by the scripts that run GoogleTest programs where ctest cannot (under Wine, in the
# virtual machine): reads one run's log and XML, prints what a reader needs, and adds its
# counts to the caller's `passed`, `failed` and `skipped`.
# shellcheck shell=sh

# gtest_tally WHO RUN LOG XML STATUS: STATUS is the program's exit status, or "none" where it
# never reported one.
gtest_tally() {
    _log=$3 _xml=$4 _status=$5
    # The summary, and each failed test once (the lines without a time).
    grep -E '^\[==========\]|^\[  (PASSED|SKIPPED|FAILED)  ?\] ' "$_log" 2>/dev/null |
        grep -vE ' \([0-9]+ ms\)$' || true
    # What each failure said, so that a run elsewhere can be read from its output alone.
    grep -A 8 -E ': Failure$' "$_log" 2>/dev/null | head -n 80 || true
    _p=$(_gtest_count "$_xml" "not(failure) and not(@result='skipped')") || _p=""
    _f=$(_gtest_count "$_xml" "failure") || _f=""
    _s=$(_gtest_count "$_xml" "@result='skipped'") || _s=""
    # A run that ended early writes no XML, or one whose failures the exit status does not
    # match.
    if [ -z "$_p" ] || [ "$_status" = none ] || { [ "$_status" -ne 0 ] && [ "${_f:-0}" -eq 0 ]; }; then
        tail -n 40 "$_log" >&2 2>/dev/null || true
        echo "$1: $2 did not finish (status $_status)" >&2
        failed=$((failed + 1))
        return 0
    fi
    passed=$((passed + _p))
    failed=$((failed + ${_f:-0}))
    skipped=$((skipped + ${_s:-0}))
}

_gtest_count() {
    xmllint --xpath "count(//testcase[@status='run' and $2])" "$1" 2>/dev/null
}
