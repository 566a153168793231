/*
 * Provides the 4x4 matrix used to place, turn and scale points, along with the four-component
 * vector it multiplies. Transforms are built from simple matrices and chained with operator*,
 * where the right-hand one acts first. Points and directions then go through the same product,
 * differing only in w, and inverse() undoes a transform.
 */
#pragma once
#include "platform/math/Quaternion.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4 matrix acting on column vectors: m[col][row].
struct Mat4 {
    // Starts as the identity, so the builders below write only the entries that differ from it.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 identity() { return {}; }
    static Mat4 translate(Vec3 t) { Mat4 r; r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z; return r; }
    static Mat4 scale(Vec3 s) { Mat4 r; r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z; return r; }
    // Each column is the image of one axis under q, which is all a linear map needs; the
    // translation column stays zero.
    static Mat4 rotate(Quat q) {
        Mat4 r;
        Vec3 c0 = q * Vec3{1, 0, 0}, c1 = q * Vec3{0, 1, 0}, c2 = q * Vec3{0, 0, 1};
        r.m[0][0] = c0.x; r.m[0][1] = c0.y; r.m[0][2] = c0.z;
        r.m[1][0] = c1.x; r.m[1][1] = c1.y; r.m[1][2] = c1.z;
        r.m[2][0] = c2.x; r.m[2][1] = c2.y; r.m[2][2] = c2.z;
        return r;
    }
    // Scale acts first, then rotation, then translation. With t = (10, 0, 0), no rotation and a
    // scale of 2, the point (1, 0, 0) goes to (12, 0, 0).
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) { return translate(t) * rotate(q) * scale(s); }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                // Row rr of this matrix times column c of o. The sum goes into a separate result,
                // so multiplying a matrix by itself works.
                for (int k = 0; k < 4; ++k) s += m[k][rr] * o.m[c][k];
                r.m[c][rr] = s;
            }
        return r;
    }
    Vec4 operator*(Vec4 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    // With w = 1 the translation applies. The resulting w is dropped without a divide, so a
    // perspective matrix needs the Vec4 product and a divide by the caller.
    Vec3 transformPoint(Vec3 p) const {
        Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
        return {r.x, r.y, r.z};
    }
    // With w = 0 the translation drops out: the matrix in the trs() example takes (1, 0, 0) to (2,
    // 0, 0). Scale still applies, so the length may change.
    Vec3 transformVector(Vec3 v) const {
        Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
        return {r.x, r.y, r.z};
    }
    Mat4 inverse() const;
};

// Inverts by cofactors: the adjugate divided by the determinant. It takes any invertible matrix,
// not just those made by trs().
inline Mat4 Mat4::inverse() const {
    // Flat view in memory order: m[col][row] is a[col * 4 + row], so the translation sits in a[12]
    // to a[14].
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors already computed. For a uniform scale of 2, inv[0] is 4 and det is 8,
    // so the first entry of the result is 0.5.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A nearly singular matrix yields the identity, which callers cannot tell from a real inverse.
    // The limit is on the determinant, so a uniform scale of 1e-7 (about 1e-21) falls under it
    // while 1e-6 (about 1e-18) is still inverted.
    if (std::fabs(det) < 1e-20f) return r;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
    return r;
}

}  // namespace engine
