#!/usr/bin/env bash
# A stand-in for the program that checks the random-session runner: it reads
# the key script from standard input and hangs when an <Enter> is followed
# later by an <Esc>, reports an AddressSanitizer error on a <Tab>, and
# otherwise ends as an exhausted script does.
script=$(cat)
case "$script" in
  *"<Tab>"*) echo "ERROR: AddressSanitizer: heap-buffer-overflow (pretended)" >&2; exit 1 ;;
  *"<Enter>"*"<Esc>"*) while :; do sleep 1; done ;;
esac
echo "key script exhausted" >&2
exit 3
