#!/bin/sh
# Stands in for the command interpreter: shows and keeps its arguments.
echo "interpreter: $*"
printf '%s\n' "$@" > arguments.txt
