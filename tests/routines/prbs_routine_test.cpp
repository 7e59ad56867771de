// The PRBS generator: a maximal-length binary sequence in time, started at pre-calls.
#include "routine_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace routines_test {
namespace {

// Input positions, in the order in which Generator appends them.
enum PrbsInput { kState, kTime, kPeriod, kAmplitude, kBase, kSeed };

// Amplitude 1 and base 0 make the output +1 or -1, so its sign gives the bit.
ArgumentBlock Generator(double seed, double t = 0.0, double period = 1.0,
                        const char* state = "Run") {
    ArgumentBlock b;
    b.Text(state).Real(t).Real(period).Real(1.0).Real(0.0).Real(seed).ScalarOutput();
    return b;
}

// The routine pointer is initialised from m_lib, so m_lib has to be declared before it, and the
// pointer is valid only as long as the library is open.
class PrbsRoutine : public ::testing::Test {
protected:
    // The sequence's bits at the times 0, 1, ... n - 1 of a generator started at 0.
    std::vector<int> Bits(double seed, int n) {
        // The same block serves the whole loop, so the generator's state stays in its workspace
        // from call to call.
        ArgumentBlock b = Generator(seed);
        std::vector<int> bits;
        for (int k = 0; k < n; ++k) {
            b.SetReal(kTime, k);
            EXPECT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
            bits.push_back(b.Output() > 0.0 ? 1 : 0);
        }
        return bits;
    }
    RoutineLibrary m_lib{"tolvane"};
    RK_Routine14 routine = m_lib.Form14("TX55IF_spprbs");
};

// x^15 + x^14 + 1: every bit is the exclusive-or of the bits 15 and 14 places before it; the
// sequence is maximal, so it repeats after 2^15 - 1 bits and no divisor of that (7, 31, 151),
// and a period holds one 1 more than 0s.
TEST_F(PrbsRoutine, SequenceIsTheMaximalLengthSequenceOfItsPolynomial) {
    constexpr int period = 32767;
    // The 40 extra bits overlap the start of the next period. They exceed the 15 bits that
    // determine the rest of the sequence, so their agreement proves the repeat.
    const std::vector<int> s = Bits(1.0, period + 40);
    for (int n = 0; n + 15 < static_cast<int>(s.size()); ++n)
        ASSERT_EQ(s[n + 15], s[n + 1] ^ s[n]) << n;
    for (int n = 0; n < 40; ++n) ASSERT_EQ(s[n + period], s[n]);
    // 32767 = 7 * 31 * 151, so these are the largest proper divisors: 4681, 1057 and 217. A
    // shorter period would divide at least one of them, which makes three checks enough.
    for (int divisor : {period / 7, period / 31, period / 151}) {
        bool differs = false;
        for (int n = 0; n < period - divisor && !differs; ++n) differs = s[n] != s[n + divisor];
        EXPECT_TRUE(differs) << divisor;
    }
    int ones = 0;
    for (int n = 0; n < period; ++n) ones += s[n];
    // 16384 ones against 16383 zeros.
    EXPECT_EQ(ones, (period + 1) / 2);
}

TEST_F(PrbsRoutine, SameSeedSameSequenceOtherSeedOtherSequence) {
    EXPECT_EQ(Bits(12345.0, 200), Bits(12345.0, 200));
    EXPECT_NE(Bits(12345.0, 200), Bits(14321.0, 200));
}

TEST_F(PrbsRoutine, OutputIsBasePlusOrMinusAmplitudeByTheBitInForce) {
    const std::vector<int> bits = Bits(77.0, 6);
    struct Case {
        double t;
        int bit;
    };
    // The second field is an index into bits, not a bit value. Without a pre-call the sequence
    // counts from time 0: the first call at -4.0 gets bit 0 and does not shift the start, and 2.99
    // still lies in the interval of bit 2.
    const Case cases[] = {{-4.0, 0}, {0.0, 0}, {0.5, 0}, {2.0, 2}, {2.99, 2}, {5.0, 5}};
    ArgumentBlock b = Generator(77.0);
    b.SetReal(kAmplitude, 0.5);
    b.SetReal(kBase, 10.0);
    for (const Case& c : cases) {
        b.SetReal(kTime, c.t);
        ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output(), bits[c.bit] ? 10.5 : 9.5) << c.t;
    }
}

TEST_F(PrbsRoutine, ClockPeriodStretchesTheBits) {
    const std::vector<int> bits = Bits(99.0, 10);
    ArgumentBlock b = Generator(99.0, 0.0, 2.5);
    for (int k = 0; k < 10; ++k) {
        // Samples inside the k-th interval rather than on its edge: for k = 3 the time 8.5 lies
        // between 7.5 and 10.
        b.SetReal(kTime, 2.5 * k + 1.0);
        ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output() > 0.0 ? 1 : 0, bits[k]) << k;
    }
}

// A pre-call starts the sequence at its time; evaluations then follow from there.
TEST_F(PrbsRoutine, PrecallStartsTheSequenceAtItsTime) {
    const std::vector<int> bits = Bits(321.0, 30);
    ArgumentBlock b = Generator(321.0, 7.0);
    // Sets the generator going once before the pre-call, which then has to replace that start with
    // time 100.
    ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
    b.ClearWorkspace();
    b.SetReal(kTime, 100.0);
    ASSERT_EQ(b.Call14(routine, RK_CALL_PRECALL), RK_IFAIL_SUCCESS);
    // Going backwards shows that the bit depends on the time alone and not on the calls made
    // before: the first one asks for bit 29 at time 129.
    for (int k = 29; k >= 0; --k) {
        b.SetReal(kTime, 100.0 + k);
        ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
        EXPECT_EQ(b.Output() > 0.0 ? 1 : 0, bits[k]) << k;
    }
}

TEST_F(PrbsRoutine, HeldGeneratorKeepsThePresetOutput) {
    ArgumentBlock b = Generator(5.0, 3.0, 1.0, "Hold");
    // The preset survives the call because the block is laid out here and not again in Prepare.
    b.SetOutput(0, 3.75);
    ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
    EXPECT_EQ(b.Output(), 3.75);
    // The state is matched without regard to case, and the running generator overwrites the preset
    // with +1 or -1.
    b.SetText(kState, "run");
    ASSERT_EQ(b.Call14(routine), RK_IFAIL_SUCCESS);
    EXPECT_EQ(std::fabs(b.Output()), 1.0);
}

TEST_F(PrbsRoutine, BadSeedPeriodOrStateFails) {
    struct Case {
        double seed, period;
        const char* state;
    };
    // Accepted seeds are whole numbers from 1 to 32767, the nonzero values of 15 bits. An all-zero
    // register would stay zero under exclusive-or.
    const Case cases[] = {{0.0, 1.0, "Run"}, {32768.0, 1.0, "Run"}, {2.5, 1.0, "Run"},
                          {5.0, 0.0, "Run"}, {5.0, -1.0, "Run"},    {5.0, 1.0, "Pause"}};
    for (const Case& c : cases) {
        ArgumentBlock b = Generator(c.seed, 0.0, c.period, c.state);
        EXPECT_NE(b.Call14(routine), RK_IFAIL_SUCCESS) << c.seed << " " << c.period;
    }
}

} // namespace
} // namespace routines_test
