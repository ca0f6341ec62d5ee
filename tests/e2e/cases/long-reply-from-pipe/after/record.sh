#!/bin/sh
# Stands in for the command interpreter: keeps its arguments.
printf '%s\n' "$@" > arguments.txt
