#include <cstdio>
int main() { std::puts("pennow"); return 0; }
