/*
 * Works on whole matrices held by value. The rotation is a product of three single-axis matrices,
 * each starting as the identity a default GpuMatrix holds, and the projection fills in a fresh
 * identity.
 */
#include "engine/gpu/gpu_matrix.h"

#include <cmath>

namespace gpu
{
GpuMatrix multiply (const GpuMatrix& a, const GpuMatrix& b)
{
    GpuMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

void perspectiveFovLH (GpuMatrix& out, float fovY, float aspect, float nearPlane, float farPlane)
{
    // For fovY = pi / 2 and aspect 2, tan (pi / 4) is 1, so ys = 1 and xs = 0.5.
    const float ys = 1.0f / std::tan (fovY / 2.0f);
    const float xs = ys / aspect;
    const float q = farPlane / (farPlane - nearPlane);
    out = GpuMatrix ();
    out.m[0][0] = xs;
    out.m[1][1] = ys;
    out.m[2][2] = q;
    out.m[2][3] = 1.0f;
    // With planes 1 and 3, q = 1.5: z = 1 gives 1.5 - 1.5 = 0, and z = 3 gives (4.5 - 1.5) / 3 =
    // 1.
    out.m[3][2] = -nearPlane * q;
    // The identity left a 1 here; it must go so that w is exactly z.
    out.m[3][3] = 0.0f;
}

void rotationYawPitchRoll (GpuMatrix& out, float yaw, float pitch, float roll)
{
    const float cr = std::cos (roll), sr = std::sin (roll);
    const float cp = std::cos (pitch), sp = std::sin (pitch);
    const float cy = std::cos (yaw), sy = std::sin (yaw);
    GpuMatrix z, x, y;
    z.m[0][0] = cr; z.m[0][1] = sr; z.m[1][0] = -sr; z.m[1][1] = cr;
    x.m[1][1] = cp; x.m[1][2] = sp; x.m[2][1] = -sp; x.m[2][2] = cp;
    y.m[0][0] = cy; y.m[0][2] = -sy; y.m[2][0] = sy; y.m[2][2] = cy;
    out = multiply (multiply (z, x), y);
}
}
