#!/bin/sh
# Runs a test program of the sanitized build. When LeakSanitizer could not stop the program's
# threads for its check at the exit ("has encountered a fatal error"), it made no check and found
# nothing: the program runs once more, so the check is made. A failed test, a sanitizer's finding
# or any other failure fails at once.
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
  ! grep -q "^FAIL!\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$log"; then
  echo "LeakSanitizer could not stop the threads at the exit: running the program again"
  "$@"
  status=$?
fi
exit "$status"
