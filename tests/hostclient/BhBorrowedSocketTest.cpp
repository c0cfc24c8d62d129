// Tests of BhBorrowedSocket over a loopback TCP connection.
#include "hostclient/BhBorrowedSocket.h"

#include "tests/support/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace sockettest;

// Runs one write and one read through a borrowed socket around the client end of a loopback
// connection, then shows that destroying the wrapper neither closes the descriptor nor prints
// anything to stderr.
TEST(BhBorrowedSocketTest, AnExchangeLeavesTheDescriptorOpenWithItsOwnerAndSaysNothing) {
    Connection connection = connectOverLoopback();
    boundReads(connection.client.get(), 2.0);
    // The reply is queued before the exchange starts, so one thread can play both ends without the
    // read blocking.
    ASSERT_TRUE(sendBytes(connection.server.get(), "rep"));
    testing::internal::CaptureStderr();
    {
        BhBorrowedSocket borrowed(connection.client.get());
        borrowed.setRecvTimeout(1.0f);
        EXPECT_EQ(3, borrowed.write("req", 3));
        char reply[3];
        EXPECT_EQ(3, borrowed.read(reply, 3));
        EXPECT_EQ("rep", std::string(reply, 3));
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(isOpenDescriptor(connection.client.get()));
    EXPECT_EQ("req", receiveBytes(connection.server.get(), 3));
    ASSERT_TRUE(sendBytes(connection.client.get(), "more"));
    EXPECT_EQ("more", receiveBytes(connection.server.get(), 4));
}
