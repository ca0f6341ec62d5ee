// Stands in for a cmd.exe planted in the current folder: if it ever runs, it
// leaves planted.txt behind.
#include <cstdio>

int main() {
    std::FILE* f = std::fopen("planted.txt", "wb");
    if (f == nullptr) return 1;
    std::fputs("planted", f);
    return std::fclose(f) == 0 ? 0 : 1;
}
