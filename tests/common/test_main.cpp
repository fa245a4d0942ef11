// Every test binary's entry point. It lives in an object file of the test
// itself, so the framework's own main in the engine library is never pulled in.
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS ();
}
