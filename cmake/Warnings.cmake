# The compiler warnings every target of the tool is built with, in the main
# build and in the fuzz build alike.
set(KQ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
