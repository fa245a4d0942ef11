// The 4 x 4 matrices the device takes and the two standard matrices the
// renderer builds: row-major, used with row vectors (a point is v x M, the
// translation in the fourth row).
#pragma once

struct GpuMatrix
{
    float m[4][4] {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

namespace gpu
{
// a x b.
GpuMatrix multiply (const GpuMatrix& a, const GpuMatrix& b);

// Left-handed perspective projection with vertical field of view fovY
// (radians), aspect = width / height, near and far planes: depth runs 0 at the
// near plane to 1 at the far one.
void perspectiveFovLH (GpuMatrix& out, float fovY, float aspect, float nearPlane, float farPlane);

// Rotation by roll about z, then pitch about x, then yaw about y.
void rotationYawPitchRoll (GpuMatrix& out, float yaw, float pitch, float roll);
}
