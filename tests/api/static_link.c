/* A program linked with the static library (see CMakeLists.txt). */
#include <hidroveri/water.h>
#include <stdio.h>

int main(void) {
    puts(hidroveri_version());
    return 0;
}
