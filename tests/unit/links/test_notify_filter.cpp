// Which received notifications run their commands: only while listening, only from the
// user's own processes, never the copy's own, only those meant for everybody or for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/interpreter.h"
#include "links/notify.h"
#include "model/store_test_support.h"
#include "printed_text.h"

namespace {

// Hands hand-built messages to the notification filter, and in the last two tests to the receiver,
// and checks which command texts come out or what gets printed. The filter judges each message
// against the shared links::notify_state, so a state must be set up before any call. Most tests do
// this with a scoped object that makes this process "B" under its own effective user; its
// destructor clears only the listening flag and leaves name and uid behind.
struct Listening {
    Listening() {
        links::notify_state.listening = true;
        links::notify_state.my_name = "B";
        links::notify_state.my_uid = geteuid();
    }
    ~Listening() { links::notify_state.listening = false; }
};

// Builds a well-formed message with three commands, so a table row that passes expects 3 and one
// that is refused expects 0. A recipient of nullopt addresses everybody.
Notification commands_from(const char* sender, std::optional<std::string> recipient) {
    Notification n;
    n.name = "PlexorumNotification";
    n.has_info = true;
    n.sender = sender;
    n.recipient = recipient;
    n.commands = std::vector<std::string>{"echo hi ", "display t", "echo -f"};
    return n;
}

TEST(NotifyFilter, WhoseCommandsRun) {
    Listening on;
    const uid_t me = geteuid();
    const struct {
        const char* what;
        Notification n;
        // The sender's user is given apart from the message. With nullopt it is unknown, and
        // nothing runs.
        std::optional<uid_t> uid;
        size_t runs;
    } rows[] = {
        {"to all", commands_from("A", std::nullopt), me, 3},
        {"to me by name", commands_from("A", "B"), me, 3},
        {"to another copy", commands_from("A", "C"), me, 0},
        {"my own broadcast", commands_from("B", std::nullopt), me, 0},
        {"another user", commands_from("A", std::nullopt), me + 1, 0},
        {"a sender the bus does not name", commands_from("A", std::nullopt), std::nullopt, 0},
    };
    for (const auto& row : rows) {
        PrintedText out;
        EXPECT_EQ(notification_commands_to_run(row.n, row.uid).size(), row.runs) << row.what;
    }
}

TEST(NotifyFilter, NothingRunsWhileNotListening) {
    Listening on;
    // Name and uid still match, so the cleared flag alone decides the empty result.
    links::notify_state.listening = false;
    EXPECT_TRUE(notification_commands_to_run(commands_from("A", std::nullopt), geteuid()).empty());
}

TEST(NotifyFilter, MalformedMessagesAreReportedAndDropped) {
    Listening on;
    Notification bare;
    bare.name = "PlexorumNotification";
    Notification no_commands = commands_from("A", std::nullopt);
    // This message has its info but no command list, while the one above has only a name. Each
    // fails at a different step and prints its own text.
    no_commands.commands.reset();
    PrintedText out;
    EXPECT_TRUE(notification_commands_to_run(bare, geteuid()).empty());
    EXPECT_TRUE(notification_commands_to_run(no_commands, geteuid()).empty());
    EXPECT_NE(out.text().find("info is nil!"), std::string::npos);
    EXPECT_NE(out.text().find("couldn't find object for key `Commands'"), std::string::npos);
}

TEST(NotifyFilter, ACommandOver334CharactersIsDropped) {
    Listening on;
    Notification n = commands_from("A", std::nullopt);
    // The limit is inclusive: 334 characters pass and 335 do not. The command after the dropped
    // one still runs, which leaves 2 entries.
    n.commands = std::vector<std::string>{std::string(334, 'x'), std::string(335, 'y'), "echo ok"};
    PrintedText out;
    const std::vector<std::string> runs = notification_commands_to_run(n, geteuid());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].size(), 334u);
    EXPECT_EQ(runs[1], "echo ok");
}

TEST(NotifyFilter, CommandTextsSplitAtSemicolons) {
    EXPECT_EQ(split_notify_commands("echo a;echo b "), (std::vector<std::string>{"echo a", "echo b "}));
    EXPECT_EQ(split_notify_commands("echo hi "), std::vector<std::string>{"echo hi "});
    // The semicolon separates pieces and does not end them, so one alone gives two empty pieces.
    EXPECT_EQ(split_notify_commands(";"), (std::vector<std::string>{"", ""}));
}

}  // namespace

namespace {

// Listening turned on by a line in secure mode (a knot file's stored line) lets the
// received lines run in secure mode only.
TEST(NotifyFilter, ListeningTurnedOnInSecureModeRunsLinesSecurely) {
    store_test::register_commands_once();
    {
        PrintedText out;
        execute_command_line_securely("notify listen 1");
    }
    // Set after the command, so that the message from A passes the filter whatever the command put
    // there.
    links::notify_state.my_name = "B";
    links::notify_state.my_uid = geteuid();
    Notification n = commands_from("A", std::nullopt);
    // The refusal text proves both that the line reached the interpreter and that it ran securely.
    n.commands = std::vector<std::string>{"alias sx nop"};
    PrintedText out;
    receive_notification(n, geteuid());
    EXPECT_NE(out.text().find("not allowed in secure mode: defining aliases"), std::string::npos)
        << out.text();
    // No scoped object resets the shared flag in this test, so the command has to.
    execute_command_line("notify listen 0");
    EXPECT_FALSE(links::notify_state.listening);
}

}  // namespace

namespace {

// "@CWD" (with the blank `notify all' puts after each word) asks for the working folder:
// it is answered, never run as a command.
TEST(NotifyFilter, TheFolderRequestIsNoCommand) {
    store_test::register_commands_once();
    Listening on;
    Notification n = commands_from("A", std::nullopt);
    n.commands = std::vector<std::string>{"@CWD ", "@CWD"};
    PrintedText out;
    receive_notification(n, geteuid());
    EXPECT_EQ(out.text().find("unknown command"), std::string::npos) << out.text();
}

}  // namespace
