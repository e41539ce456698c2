// The one random generator of the game's logic: the system's 48-bit generator, so that a seed
// replays a run exactly.
#pragma once

class GameRandom {
public:
    static void Seed(long seed);
    // The next raw draw, 0 .. 2^31 - 1.
    static long Next();
    // The next draw times 2^-31 in single precision.
    static float Uniform();
    // int(Uniform() * n), cut toward zero, kept below n.
    static int Choice(int n);

    // The conversions behind Uniform and Choice, for a given draw.
    static float UniformOf(long draw);
    static int ChoiceOf(float r, int n);
};
