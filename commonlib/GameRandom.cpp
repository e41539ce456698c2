#include "commonlib/GameRandom.h"

#include <cstdlib>

void GameRandom::Seed(long seed) {
    srand48(seed);
}

long GameRandom::Next() {
    return lrand48();
}

float GameRandom::Uniform() {
    return UniformOf(Next());
}

int GameRandom::Choice(int n) {
    return ChoiceOf(Uniform(), n);
}

float GameRandom::UniformOf(long draw) {
    // Rounding the draw to a float can reach 2^31 itself, so r may be exactly 1.
    return float(draw) * (1.0f / 2147483648.0f);
}

int GameRandom::ChoiceOf(float r, int n) {
    if (n <= 0) return 0;
    int choice = int(r * float(n));
    // r == 1 would otherwise index one past the end.
    return choice < n ? choice : n - 1;
}
