#include "engine/gpu/gpu_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

void expectMatrix (const GpuMatrix& m, const float (&want)[4][4], float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR (m.m[i][j], want[i][j], tolerance) << "row " << i << " column " << j;
}

TEST (GpuMatrix, PerspectiveIsLeftHandedWithDepthZeroToOne)
{
    GpuMatrix m;
    gpu::perspectiveFovLH (m, kPi / 4, 2.0f, 0.5f, 100.0f);
    const float ys = 1.0f / std::tan (kPi / 8);
    const float q = 100.0f / 99.5f;
    const float want[4][4] = {{ys / 2, 0, 0, 0}, {0, ys, 0, 0}, {0, 0, q, 1}, {0, 0, -0.5f * q, 0}};
    expectMatrix (m, want);

    // Points on the near and far planes land at depth 0 and 1.
    for (float z : {0.5f, 100.0f})
    {
        const float depth = (z * m.m[2][2] + m.m[3][2]) / (z * m.m[2][3]);
        EXPECT_NEAR (depth, z == 0.5f ? 0.0f : 1.0f, 1e-5f);
    }
}

TEST (GpuMatrix, YawPitchRollTurnsRollThenPitchThenYaw)
{
    GpuMatrix m;
    gpu::rotationYawPitchRoll (m, kPi, 0.0f, kPi);
    const float flip[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    expectMatrix (m, flip);

    // A quarter turn of each: x goes by roll to y, by pitch (y to z) to z,
    // by yaw (z to x) back to x: the product maps (1, 0, 0) onto itself.
    const float a = kPi / 2;
    gpu::rotationYawPitchRoll (m, a, a, a);
    EXPECT_NEAR (m.m[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR (m.m[0][1], 0.0f, 1e-5f);
    EXPECT_NEAR (m.m[0][2], 0.0f, 1e-5f);
    // And y: roll takes it to -x, pitch leaves that, yaw takes -x to +z.
    EXPECT_NEAR (m.m[1][2], 1.0f, 1e-5f);
}

TEST (GpuMatrix, MultiplyIsRowVectorOrder)
{
    GpuMatrix translate, scale;
    translate.m[3][0] = 5.0f;
    scale.m[0][0] = 2.0f;
    // Translation first, then the scale: x = (1 + 5) * 2.
    const GpuMatrix m = gpu::multiply (translate, scale);
    EXPECT_FLOAT_EQ (1.0f * m.m[0][0] + m.m[3][0], 12.0f);
}
}
