#!/bin/sh
# Stands in for the command interpreter: runs "/c COMMAND" as a shell command.
[ "$1" = /c ] && shift
exec /bin/sh -c "$1"
