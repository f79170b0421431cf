// The bridge in-process, over a library of recording routines and a scripted pipe: what it
// sends for each request, in which order, and how it ends.
#include "linkbridge/bridge.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace linkbridge {
namespace {

// A link library whose routines record their calls and call back as a test tells them to.
struct FakeLibrary {
    // The callbacks the bridge passed to InitDDE are kept here so the other routines and the tests
    // can call them back. Reset clears them between tests, and the fixture calls it before
    // building each bridge.
    static std::vector<std::string> calls;
    static LinkStatusCallback status;
    static LinkTextCallback text;
    static LinkAllTextCallback allText;

    static void Reset() {
        calls.clear();
        status = nullptr;
        text = nullptr;
        allText = nullptr;
    }

    static void KQ_LINK_CALL InitDDE(const char* name, LinkStatusCallback s, LinkTextCallback t,
                                     LinkAllTextCallback a) {
        calls.push_back("InitDDE " + std::string(name));
        status = s;
        text = t;
        allText = a;
    }
    static void KQ_LINK_CALL DapiRegister(const char* name) {
        calls.push_back("DapiRegister " + std::string(name));
    }
    static void KQ_LINK_CALL DapiCommunicate(const char* name, std::int32_t kind, const char* first,
                                             const char* second) {
        // Both callbacks fire inside the call, a text that echoes the second argument with number
        // 7 and then a status. They must have been set by InitDDE first.
        calls.push_back("DapiCommunicate " + std::string(name) + "|" + std::to_string(kind) + "|" +
                        first + "|" + second);
        text(second, 7, "");
        status("0 OK");
    }
    static void KQ_LINK_CALL DapiGetAllText(const char* name) {
        calls.push_back("DapiGetAllText " + std::string(name));
        // The whole text goes back as one callback, with a CRLF inside it.
        allText("a\r\nb");
    }
    static void KQ_LINK_CALL DapiUnregister(const char* name) {
        calls.push_back("DapiUnregister " + std::string(name));
    }
    static void KQ_LINK_CALL KillDDE() { calls.push_back("KillDDE"); }

    static LinkRoutines Routines() {
        // The routines are filled in by position, so their order must follow the fields of
        // LinkRoutines.
        return {&InitDDE,        &DapiRegister,   &DapiCommunicate,
                &DapiGetAllText, &DapiUnregister, &KillDDE};
    }
};

std::vector<std::string> FakeLibrary::calls;
LinkStatusCallback FakeLibrary::status = nullptr;
LinkTextCallback FakeLibrary::text = nullptr;
LinkAllTextCallback FakeLibrary::allText = nullptr;

// The name defaults to "KQ", which is what the recorded calls show.
Message Request(Type type, std::string name = "KQ") {
    Message message;
    message.type = type;
    message.name = std::move(name);
    return message;
}

// What the bridge sent, one line per message: type letter, then its texts.
std::string Describe(const Message& m) {
    // The type's value is cast to a character to give its letter, as in the "H" of the hello
    // failure test; Status, AllText and Failure add their first text, and Text adds its number and
    // second text.
    std::string line(1, static_cast<char>(m.type));
    switch (m.type) {
        case Type::Status:
        case Type::AllText:
        case Type::Failure:
            return line + " " + m.first;
        case Type::Text:
            return line + " " + m.first + "|" + std::to_string(m.number) + "|" + m.second;
        default:
            return line;
    }
}

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() {
        FakeLibrary::Reset();
        // Every message the bridge sends is described here, and the send answers with connected,
        // so a test can make the main program vanish.
        bridge = std::make_unique<Bridge>(FakeLibrary::Routines(), [this](const Message& m) {
            sent.push_back(Describe(m));
            return connected;
        });
    }

    std::vector<std::string> sent;
    bool connected = true;
    std::unique_ptr<Bridge> bridge;
};

TEST_F(BridgeTest, CallbacksOfACallGoOutBeforeItsDone) {
    EXPECT_TRUE(bridge->Handle(Request(Type::InitDDE)));
    EXPECT_TRUE(bridge->Handle(Request(Type::DapiRegister)));
    Message say = Request(Type::DapiCommunicate);
    say.first = "";
    say.second = "Caf\xE9 \x97 open";
    EXPECT_TRUE(bridge->Handle(say));
    EXPECT_TRUE(bridge->Handle(Request(Type::DapiGetAllText)));
    // Callbacks raised inside a call go out before that request's "D"; the bytes E9 and 97 pass
    // through unchanged both ways.
    EXPECT_EQ(sent, (std::vector<std::string>{"D", "D", "T Caf\xE9 \x97 open|7|", "S 0 OK", "D",
                                              "A a\r\nb", "D"}));
    EXPECT_EQ(
        FakeLibrary::calls,
        (std::vector<std::string>{"InitDDE KQ", "DapiRegister KQ",
                                  "DapiCommunicate KQ|0||Caf\xE9 \x97 open", "DapiGetAllText KQ"}));
}

TEST_F(BridgeTest, CallbacksBetweenCallsGoOutAtOnce) {
    bridge->Handle(Request(Type::InitDDE));
    sent.clear();
    // Outside any request, callbacks are sent at once, and no "D" follows them.
    FakeLibrary::status("3 Away");
    FakeLibrary::text("line", -1, "more");
    EXPECT_EQ(sent, (std::vector<std::string>{"S 3 Away", "T line|-1|more"}));
}

TEST_F(BridgeTest, AMessageThatIsNoRequestStopsTheBridge) {
    Message hello;
    hello.type = Type::Hello;
    // A hello is not a request: the bridge sends a failure, returns false and never touches the
    // library.
    EXPECT_FALSE(bridge->Handle(hello));
    EXPECT_EQ(sent, (std::vector<std::string>{"F a message of type H is no request"}));
    EXPECT_TRUE(FakeLibrary::calls.empty());
}

TEST_F(BridgeTest, FinishReleasesWhatTheMainProgramLeftOpen) {
    bridge->Handle(Request(Type::InitDDE, "KQ"));
    bridge->Handle(Request(Type::DapiRegister, "Host"));
    FakeLibrary::calls.clear();
    // Finish unregisters the name last registered, "Host", and then kills the link.
    bridge->Finish();
    EXPECT_EQ(FakeLibrary::calls, (std::vector<std::string>{"DapiUnregister Host", "KillDDE"}));

    FakeLibrary::calls.clear();
    // Held state is gone after the first Finish, and after an explicit DapiUnregister and KillDDE,
    // so these Finish calls reach the library not at all.
    bridge->Finish();  // nothing is held any more
    bridge->Handle(Request(Type::InitDDE));
    bridge->Handle(Request(Type::DapiRegister));
    bridge->Handle(Request(Type::DapiUnregister));
    bridge->Handle(Request(Type::KillDDE));
    FakeLibrary::calls.clear();
    bridge->Finish();
    EXPECT_TRUE(FakeLibrary::calls.empty());
}

TEST_F(BridgeTest, AMainProgramThatIsGoneStopsTheBridge) {
    bridge->Handle(Request(Type::InitDDE));
    connected = false;
    // The send of the all-text frame returns false, so Handle stops: only the "D" from InitDDE and
    // the "A" went out, and no "D" was tried after it.
    EXPECT_FALSE(bridge->Handle(Request(Type::DapiGetAllText)));
    EXPECT_EQ(sent.size(), 2u);  // the all-text frame failed; nothing was tried after it
}

// A pipe with scripted input, read in the chunks given.
class ScriptedPipe : public Pipe {
public:
    std::size_t Read(char* buffer, std::size_t size) override {
        // Returning 0 once the script is used up is what the bridge reads as the end of input.
        if (input.empty()) {
            return 0;
        }
        std::string chunk = input.front();
        input.pop_front();
        // A chunk must fit in the bridge's buffer; a larger one fails the test before it is
        // copied.
        EXPECT_LE(chunk.size(), size);
        chunk.copy(buffer, chunk.size());
        return chunk.size();
    }
    bool Write(const std::string& bytes) override {
        output += bytes;
        return true;
    }

    std::deque<std::string> input;
    std::string output;
};

std::vector<std::string> Frames(const std::string& bytes) {
    FrameReader reader;
    reader.Append(bytes.data(), bytes.size());
    std::vector<std::string> described;
    Message message;
    // Frames are decoded only while a whole one is available; a partial tail is dropped.
    while (reader.Next(message) == FrameReader::Result::Frame) {
        described.push_back(Describe(message));
    }
    return described;
}

TEST_F(BridgeTest, ServeAnswersRequestsSplitAnyhowAndFinishesAtTheEnd) {
    ScriptedPipe pipe;
    const std::string requests = Encode(Request(Type::InitDDE)) +
                                 Encode(Request(Type::DapiRegister)) +
                                 Encode(Request(Type::DapiGetAllText));
    // Splitting at 3 and 23 bytes puts frame boundaries in the middle of reads.
    pipe.input = {requests.substr(0, 3), requests.substr(3, 20), requests.substr(23)};
    Bridge served(FakeLibrary::Routines(),
                  [&pipe](const Message& m) { return pipe.Write(Encode(m)); });
    // At the end of input Serve returns 0 and finishes, so the kill is the library's last call.
    EXPECT_EQ(Serve(pipe, served), 0);
    EXPECT_EQ(Frames(pipe.output), (std::vector<std::string>{"D", "D", "A a\r\nb", "D"}));
    EXPECT_EQ(FakeLibrary::calls.back(), "KillDDE");
}

TEST_F(BridgeTest, ServeReportsGarbageAndStops) {
    ScriptedPipe pipe;
    // The bytes after the first frame form a frame of unknown type, so the register request in the
    // next read is never reached.
    pipe.input = {Encode(Request(Type::InitDDE)) + std::string("\x01\x00\x00\x00?", 5),
                  Encode(Request(Type::DapiRegister))};
    Bridge served(FakeLibrary::Routines(),
                  [&pipe](const Message& m) { return pipe.Write(Encode(m)); });
    // Serve answers the first request, reports the bad frame, returns 2 and still finishes, so the
    // link is killed.
    EXPECT_EQ(Serve(pipe, served), 2);
    EXPECT_EQ(Frames(pipe.output), (std::vector<std::string>{"D", "F a frame of unknown type 63"}));
    EXPECT_EQ(FakeLibrary::calls, (std::vector<std::string>{"InitDDE KQ", "KillDDE"}));
}

}  // namespace
}  // namespace linkbridge
