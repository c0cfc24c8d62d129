// Tests of reading length-prefixed messages: whole, chunked, failing, refused and step-driven.
#include "hostclient/BhDovraJSonReceiver.h"

#include <gtest/gtest.h>

#include <chrono>

#include "hostclient/BhDovraSocketIO.h"
#include "hostclient/BhBorrowedSocket.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedSocket.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;
using protocoltest::framed;
using protocoltest::ScriptedSocket;

TEST(BhDovraJSonReceiverTest, MessagesArriveWholeWhateverTheChunking) {
    const std::string input = framed("[\"result\",[1,2]]") + framed("") + framed("\"ok\"");
    for (int chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE(chunk);
        ScriptedSocket socket(input, {chunk});
        socket.zeroBetweenChunks = true;
        EXPECT_EQ(BtStr("[\"result\",[1,2]]"), receiveMessage(socket));
        const BtStr empty = receiveMessage(socket);
        // An empty message is not null: null is how receiveMessage reports that no message came,
        // as it does after the last one below, so a caller can tell the two apart.
        EXPECT_FALSE(empty.isNull());
        EXPECT_EQ(0, empty.length());
        EXPECT_EQ(BtStr("\"ok\""), receiveMessage(socket));
        EXPECT_TRUE(receiveMessage(socket).isNull());
    }
}

TEST(BhDovraJSonReceiverTest, ATextWithANulKeepsItsLength) {
    // The explicit count keeps the NUL and the b, which a plain literal would lose when turned
    // into a string.
    ScriptedSocket socket(framed(std::string("a\0b", 3)));
    const BtStr text = receiveMessage(socket);
    EXPECT_EQ(3, text.length());
    EXPECT_STREQ("a", text.cStr());
}

TEST(BhDovraJSonReceiverTest, AnEndBeforeTheLastByteGivesNull) {
    const std::string whole = framed("[\"get_thresholds\"]");
    // Cuts 0 to 3 end inside the four-byte length, the later ones right behind it or inside the
    // text.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        ScriptedSocket socket(whole.substr(0, cut), {2});
        EXPECT_TRUE(receiveMessage(socket).isNull());
    }
}

TEST(BhDovraJSonReceiverTest, RefusedLengthsEndTheConnectionWithoutReadingTheText) {
    struct Case {
        const char* label;
        std::string length;
    } cases[] = {
        {"2^31", bytes({0x80, 0, 0, 0})},
        {"all ones", bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"one above the bound", bytes({0x01, 0x00, 0x00, 0x01})},
        {"far above the bound", bytes({0x7F, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A well-formed message follows the refused length: its eight bytes must still be unread
        // at the end, which shows that the receiver stopped right behind the length.
        ScriptedSocket socket(c.length + framed("\"ok\""));
        JSonReceiver receiver(&socket);
        receiver.start(false);
        receiver.step();
        EXPECT_FALSE(receiver.notDone());
        EXPECT_TRUE(receiver.message().isNull());
        EXPECT_TRUE(receiver.outOfStep());
        EXPECT_EQ(1, socket.aborts);
        EXPECT_EQ(framed("\"ok\"").size(), socket.unread());
    }
}

TEST(BhDovraJSonReceiverTest, TheBoundItselfIsAccepted) {
    const std::string text(static_cast<size_t>(kMaxMessageBytes), 'x');
    ScriptedSocket socket(framed(text));
    EXPECT_EQ(kMaxMessageBytes, receiveMessage(socket).length());
    EXPECT_EQ(0, socket.aborts);
}

TEST(BhDovraJSonReceiverTest, AfterARefusedLengthTheUnreadTextIsNeverTakenAsTheNextReply) {
    protocoltest::Connection connection = protocoltest::loopbackPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    // The announced text would hold a well-formed reply where the next length is expected.
    peer.send(bytes({0x01, 0x00, 0x00, 0x01}) + framed("\"ok\""));
    peer.start();
    {
        // The scope ends this socket wrapper before another is put on the same descriptor. The
        // refusal therefore has to outlast the wrapper: a flag kept only in it would be gone, and
        // the second read would take the bytes behind the length for a message.
        BhBorrowedSocket borrowed(connection.client.get());
        EXPECT_TRUE(receiveMessage(borrowed).isNull());
    }
    EXPECT_EQ("", peer.finish());
    BhBorrowedSocket again(connection.client.get());
    EXPECT_TRUE(receiveMessage(again).isNull());
    EXPECT_FALSE(sendCommand(again, "\"ok\""));
}

TEST(BhDovraJSonReceiverTest, APeerClosingInsideTheTextGivesNull) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    // Nine bytes are the four of the length and the first five of the 18 announced, so the hang-up
    // falls inside the text.
    peer.send(framed("[\"result\",[1,2,3]]").substr(0, 9)).pause(0.05).hangUp();
    peer.start();
    BhBorrowedSocket borrowed(connection.client.get());
    EXPECT_TRUE(receiveMessage(borrowed).isNull());
    EXPECT_EQ("", peer.finish());
}

TEST(BhDovraJSonReceiverTest, ASilentPeerEndsTheReadAtTheReceiveTimeOut) {
    protocoltest::Connection connection = protocoltest::socketPair();
    BhBorrowedSocket borrowed(connection.client.get());
    borrowed.setRecvTimeout(0.2f);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(receiveMessage(borrowed).isNull());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The bounds leave room for timer granularity below and a busy machine above; the point is
    // that the read ends by the 0.2 s time-out, neither at once nor much later.
    EXPECT_GE(waited, 0.15);
    EXPECT_LT(waited, 3.0);
}

TEST(BhDovraJSonReceiverTest, WaitingForInputMakesNoProgressUntilDataIsThere) {
    ScriptedSocket socket(framed("[7]"));
    JSonReceiver receiver(&socket);
    EXPECT_FALSE(receiver.notDone());
    EXPECT_EQ(-1, receiver.length());
    // Started with true, the receiver checks that the socket is readable before it reads, so
    // neither advance nor step may attempt a read while nothing is there.
    receiver.start(true);
    socket.readable = false;
    EXPECT_FALSE(receiver.advance());
    receiver.step();
    EXPECT_EQ(0, receiver.state());
    EXPECT_EQ(0, socket.reads);

    socket.readable = true;
    // One advance takes just the length: state goes from 0 to 1 and length becomes 3, while the
    // text is left for a further step.
    EXPECT_TRUE(receiver.advance());
    EXPECT_EQ(1, receiver.state());
    EXPECT_EQ(3, receiver.length());
    socket.readable = false;
    receiver.step();
    EXPECT_EQ(1, receiver.state());
    socket.readable = true;
    receiver.step();
    EXPECT_FALSE(receiver.notDone());
    EXPECT_EQ(BtStr("[7]"), receiver.message());

    // A restart drops the previous message. The step after it meets the end of the input, which
    // gives null as a refused length does, but leaves outOfStep false.
    receiver.start(false);
    EXPECT_TRUE(receiver.message().isNull());
    receiver.step();
    EXPECT_TRUE(receiver.message().isNull());
    EXPECT_FALSE(receiver.outOfStep());
}
