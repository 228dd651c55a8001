// The camera's matrices, read back from a real OpenGL ES 1.1 matrix stack.
// The edge cases are checked to the bit; general cases against values worked
// out independently in double precision.
#include "camera/matrix.h"

#include "tests/support/gles_context.h"
#include "tests/support/named_case.h"

#include <GLES/gl.h>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Matrix = std::array<float, 16>;

const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class CameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        createGlesContext(16, 16);
    }
    void TearDown() override
    {
        destroyGlesContext();
    }

    static Matrix current(GLenum which)
    {
        Matrix m;
        glGetFloatv(which, m.data());
        return m;
    }
};

// The values gluPerspective describes, worked out in double precision.
Matrix expectedPerspective(double fovy, double aspect, double zNear, double zFar)
{
    const double c = 1.0 / std::tan(fovy * M_PI / 360.0);
    const double d = zFar - zNear;
    Matrix m = {};
    m[0] = static_cast<float>(c / aspect);
    m[5] = static_cast<float>(c);
    m[10] = static_cast<float>(-(zFar + zNear) / d);
    m[11] = -1.0f;
    m[14] = static_cast<float>(-2.0 * zNear * zFar / d);
    return m;
}

void expectNear(const Matrix& actual, const Matrix& expected, float relative)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], relative * std::max(1.0f, std::fabs(expected[i])))
            << "index " << i;
}

TEST_F(CameraTest, PerspectiveOf45DegreesIsExactToTheBit)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    perspective(45.0f, 1.0f, 1.0f, 100.0f);
    const Matrix m = current(GL_PROJECTION_MATRIX);

    // Rounding the half-angle and its sine to single precision first puts the
    // cotangent one unit in the last place below cot 22.5 = 1 + sqrt 2.
    const float cot = std::nextafter(static_cast<float>(1.0 + std::sqrt(2.0)), 0.0f);
    const Matrix expected = {cot,
                             0,
                             0,
                             0,
                             0,
                             cot,
                             0,
                             0,
                             0,
                             0,
                             static_cast<float>(-101.0 / 99.0),
                             -1,
                             0,
                             0,
                             static_cast<float>(-200.0 / 99.0),
                             0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << "index " << i;
}

struct PerspectiveCase {
    float fovy, aspect, zNear, zFar;
};

std::ostream& operator<<(std::ostream& out, const PerspectiveCase& c)
{
    return out << "fovy " << c.fovy << ", aspect " << c.aspect << ", depth " << c.zNear << " to "
               << c.zFar;
}

class PerspectiveGeneralTest : public CameraTest,
                               public testing::WithParamInterface<PerspectiveCase> {};

TEST_P(PerspectiveGeneralTest, MatchesTheTextbookMatrix)
{
    const PerspectiveCase c = GetParam();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    perspective(c.fovy, c.aspect, c.zNear, c.zFar);
    expectNear(current(GL_PROJECTION_MATRIX),
               expectedPerspective(c.fovy, c.aspect, c.zNear, c.zFar), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerspectiveGeneralTest,
                         testing::Values(PerspectiveCase{45.0f, 0.75f, 1.0f, 100.0f},
                                         PerspectiveCase{60.0f, 16.0f / 9.0f, 0.1f, 1000.0f},
                                         PerspectiveCase{90.0f, 1.0f, 2.0f, 3.0f},
                                         PerspectiveCase{10.0f, 2.5f, 0.5f, 50.0f},
                                         PerspectiveCase{170.0f, 0.5f, 1.0f, 10.0f},
                                         // far before near mirrors the depth range
                                         PerspectiveCase{45.0f, 1.0f, 10.0f, 1.0f}));

struct DegenerateCase : NamedCase {
    float fovy, aspect, zNear, zFar;
};

class PerspectiveDegenerateTest : public CameraTest,
                                  public testing::WithParamInterface<DegenerateCase> {};

TEST_P(PerspectiveDegenerateTest, LeavesTheCurrentMatrixUntouched)
{
    const DegenerateCase c = GetParam();
    // A matrix unlike the identity, so that any multiplication would show.
    const Matrix before = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(before.data());
    perspective(c.fovy, c.aspect, c.zNear, c.zFar);
    EXPECT_EQ(current(GL_PROJECTION_MATRIX), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerspectiveDegenerateTest,
                         testing::Values(DegenerateCase{{"NearEqualsFar"}, 45.0f, 1.0f, 5.0f, 5.0f},
                                         DegenerateCase{
                                             {"ZeroFieldOfView"}, 0.0f, 1.0f, 1.0f, 100.0f},
                                         DegenerateCase{{"ZeroAspect"}, 45.0f, 0.0f, 1.0f, 100.0f}),
                         testing::PrintToStringParamName());

TEST_F(CameraTest, FullTurnFieldOfViewIsNotCaught)
{
    // The rounded half-angle of 360 degrees is not quite pi, so its sine is
    // tiny but not zero and a matrix with huge entries is applied.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    perspective(360.0f, 1.0f, 1.0f, 100.0f);
    const Matrix m = current(GL_PROJECTION_MATRIX);
    EXPECT_GT(std::fabs(m[5]), 1e6f);
    EXPECT_EQ(m[0], m[5]);
    EXPECT_EQ(m[11], -1.0f);
}

TEST_F(CameraTest, LookAtFromThreeUnitsOutIsATranslationOnly)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    lookAt(0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    Matrix expected = identity;
    expected[14] = -3.0f;
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), expected);
}

struct SingularCase : NamedCase {
    float eye[3], center[3], up[3];
    Matrix expected;
};

class LookAtSingularTest : public CameraTest, public testing::WithParamInterface<SingularCase> {};

TEST_P(LookAtSingularTest, GivesTheDegenerateMatrixWithoutComplaint)
{
    const SingularCase& c = GetParam();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    lookAt(c.eye[0], c.eye[1], c.eye[2], c.center[0], c.center[1], c.center[2], c.up[0], c.up[1],
           c.up[2]);
    EXPECT_EQ(current(GL_MODELVIEW_MATRIX), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAtSingularTest,
                         testing::Values(
                             // A zero forward vector makes side and up zero too; the translation
                             // is still multiplied on, but by a zero rotation it vanishes.
                             SingularCase{{"EyeOnTheCentre"},
                                          {1.0f, 2.0f, 3.0f},
                                          {1.0f, 2.0f, 3.0f},
                                          {0.0f, 1.0f, 0.0f},
                                          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                             // Forward and up along one axis: their cross product cancels exactly,
                             // leaving only the viewing direction's row and the translation.
                             SingularCase{{"UpAlongTheView"},
                                          {0.0f, 0.0f, 5.0f},
                                          {0.0f, 0.0f, 0.0f},
                                          {0.0f, 0.0f, 1.0f},
                                          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}}),
                         testing::PrintToStringParamName());

struct LookAtCase {
    Vec3 eye, center, up;
};

std::string text(const Vec3& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const LookAtCase& c)
{
    return out << "eye " << text(c.eye) << ", centre " << text(c.center) << ", up " << text(c.up);
}

// gluLookAt's matrix, worked out in double precision.
Matrix expectedLookAt(const LookAtCase& c)
{
    double f[3] = {c.center.x - c.eye.x, c.center.y - c.eye.y, c.center.z - c.eye.z};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f)
        v /= fl;
    const double u0[3] = {c.up.x, c.up.y, c.up.z};
    double s[3] = {f[1] * u0[2] - f[2] * u0[1], f[2] * u0[0] - f[0] * u0[2],
                   f[0] * u0[1] - f[1] * u0[0]};
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s)
        v /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    const double e[3] = {c.eye.x, c.eye.y, c.eye.z};
    Matrix m = {};
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = static_cast<float>(s[i]);
        m[i * 4 + 1] = static_cast<float>(u[i]);
        m[i * 4 + 2] = static_cast<float>(-f[i]);
    }
    m[12] = static_cast<float>(-(s[0] * e[0] + s[1] * e[1] + s[2] * e[2]));
    m[13] = static_cast<float>(-(u[0] * e[0] + u[1] * e[1] + u[2] * e[2]));
    m[14] = static_cast<float>(f[0] * e[0] + f[1] * e[1] + f[2] * e[2]);
    m[15] = 1.0f;
    return m;
}

class LookAtGeneralTest : public CameraTest, public testing::WithParamInterface<LookAtCase> {};

TEST_P(LookAtGeneralTest, MatchesTheTextbookMatrix)
{
    const LookAtCase c = GetParam();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    lookAt(c.eye.x, c.eye.y, c.eye.z, c.center.x, c.center.y, c.center.z, c.up.x, c.up.y, c.up.z);
    expectNear(current(GL_MODELVIEW_MATRIX), expectedLookAt(c), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookAtGeneralTest,
    testing::Values(LookAtCase{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
                    LookAtCase{{-4.0f, 0.5f, 2.0f}, {1.0f, 1.0f, -1.0f}, {0.0f, 1.0f, 0.0f}},
                    // an up that is neither unit length nor at right angles
                    LookAtCase{{0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {0.3f, 5.0f, 1.0f}},
                    LookAtCase{{0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                    LookAtCase{{7.0f, -3.0f, -2.0f}, {7.5f, -2.0f, 4.0f}, {1.0f, 0.0f, 0.0f}}));

struct NormalizeCase {
    Vec3 in, out;
};

std::ostream& operator<<(std::ostream& out, const NormalizeCase& c)
{
    return out << text(c.in);
}

class NormalizeTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, GivesTheSinglePrecisionUnitVector)
{
    Vec3 v = GetParam().in;
    normalize(v);
    EXPECT_EQ(v.x, GetParam().out.x);
    EXPECT_EQ(v.y, GetParam().out.y);
    EXPECT_EQ(v.z, GetParam().out.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTest,
                         testing::Values(NormalizeCase{{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
                                         NormalizeCase{{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
                                         NormalizeCase{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                                         // squares below the smallest float make a zero length
                                         NormalizeCase{{1e-30f, 0.0f, 0.0f},
                                                       {1e-30f, 0.0f, 0.0f}}));

TEST(CrossProductTest, FollowsTheRightHandRule)
{
    const Vec3 x = {1.0f, 0.0f, 0.0f}, y = {0.0f, 1.0f, 0.0f};
    Vec3 out;
    crossProduct(x, y, out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 1.0f);

    const Vec3 a = {1.0f, 2.0f, 3.0f}, b = {-4.0f, 5.0f, 0.5f};
    crossProduct(a, b, out);
    EXPECT_EQ(out.x, -14.0f);
    EXPECT_EQ(out.y, -12.5f);
    EXPECT_EQ(out.z, 13.0f);
}

struct ParallelCase : NamedCase {
    Vec3 a, b;
};

class CrossOfParallelTest : public testing::TestWithParam<ParallelCase> {};

// Each component is one rounded product less another that rounds the same
// way, so the difference is exactly zero. Fused into one multiply-add, the
// first product's rounding error would be left over instead: the components
// here are chosen so that every product is inexact, and on a processor with
// fused multiply-add (aarch64) this fails unless the build forbids fusing.
TEST_P(CrossOfParallelTest, IsExactlyZero)
{
    Vec3 out;
    crossProduct(GetParam().a, GetParam().b, out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
}

// Doubling and negating are exact, so b's products are a's, scaled.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossOfParallelTest,
    testing::Values(ParallelCase{{"Itself"}, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},
                    ParallelCase{{"TwiceItself"}, {0.1f, 0.2f, 0.7f}, {0.2f, 0.4f, 1.4f}},
                    ParallelCase{{"Opposite"}, {-1.1f, 3.3f, 0.9f}, {1.1f, -3.3f, -0.9f}}),
    testing::PrintToStringParamName());

} // namespace
