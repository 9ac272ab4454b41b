// Helpers shared by the motor tests: coil sets as 32-bit masks (bit i = coil i), two motor
// states compared, and two chart history buckets.
#pragma once

#include "motor/MotorHistory.h"
#include "motor/MotorModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

inline std::uint32_t CoilMask(const MotorState& state) {
    std::uint32_t mask = 0;
    for (int i = 0; i < kMotorCoilCount; ++i) {
        if (state.coilOn[i]) {
            mask |= std::uint32_t{1} << i;
        }
    }
    return mask;
}

inline std::uint32_t Coils(std::initializer_list<int> coils) {
    std::uint32_t mask = 0;
    for (const int coil : coils) {
        mask |= std::uint32_t{1} << coil;
    }
    return mask;
}

// Coils first, first + 4, ..., first + 28 (mod 32).
inline std::uint32_t EveryFourth(int first) {
    std::uint32_t mask = 0;
    for (int j = 0; j < 8; ++j) {
        mask |= std::uint32_t{1} << ((first + 4 * j) % 32);
    }
    return mask;
}

inline void SetCoils(MotorState& state, std::uint32_t mask) {
    for (int i = 0; i < kMotorCoilCount; ++i) {
        state.coilOn[i] = (mask >> i) & 1u;
    }
}

// Every field of two motor states alike (the doubles to within a few units in the last place).
inline void ExpectSameMotor(const MotorState& a, const MotorState& b) {
    EXPECT_DOUBLE_EQ(a.rotorAngle, b.rotorAngle);
    EXPECT_DOUBLE_EQ(a.momentum, b.momentum);
    EXPECT_DOUBLE_EQ(a.angularSpeed, b.angularSpeed);
    EXPECT_DOUBLE_EQ(a.force.x, b.force.x);
    EXPECT_DOUBLE_EQ(a.force.y, b.force.y);
    EXPECT_EQ(a.tickCounter, b.tickCounter);
    EXPECT_EQ(a.stepPeriod, b.stepPeriod);
    EXPECT_EQ(a.magnetStrength, b.magnetStrength);
    EXPECT_EQ(a.microSteps, b.microSteps);
    for (int i = 0; i < kMotorCoilCount; ++i)
        EXPECT_EQ(a.coilOn[i], b.coilOn[i]) << "coil " << i;
}

// Every field alike, to the bit (a NaN is alike only to itself).
inline void ExpectSameBucket(const MotorHistory::Bucket& a, const MotorHistory::Bucket& b) {
    EXPECT_EQ(a.firstTick, b.firstTick);
    EXPECT_EQ(a.lastTick, b.lastTick);
    EXPECT_EQ(a.ticks, b.ticks);
    for (int s = 0; s < ChartSeriesCount; ++s) {
        SCOPED_TRACE(testing::Message() << "series " << s);
        for (const auto field :
             {&MotorHistory::Bucket::first, &MotorHistory::Bucket::low, &MotorHistory::Bucket::high,
              &MotorHistory::Bucket::last, &MotorHistory::Bucket::sum}) {
            EXPECT_EQ(std::memcmp(&(a.*field)[s], &(b.*field)[s], sizeof(double)), 0)
                << (a.*field)[s] << " against " << (b.*field)[s];
        }
    }
}
