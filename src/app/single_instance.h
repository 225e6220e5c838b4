#pragma once

#include "foundation/char_string.h"

#include <QLocalServer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Only one instance of the program runs per user: the first listens on a local socket of the user's runtime folder,
// and a second start hands each document named on its command line to it and ends. The socket admits the user who
// runs the instance and nobody else. Outside test tools of the same user ask it questions there too ("caret",
// "cursor"), which no hand-over can be mistaken for: a handed-over document always goes as an absolute path.
class CSingleInstance {
public:
    // A hand-over carries one plain argument of fewer bytes than this.
    static constexpr int MAX_ARGUMENT = 255;

    // The socket's path: $XDG_RUNTIME_DIR (else a private folder of the user under the temporary folder), named from
    // the application title, "350" and the user id. Empty when no private folder can be had.
    static QString ServerPath();

    CSingleInstance() = default;
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Sends each plain argument to the instance listening at the path, in order, one framed message each; a path
    // relative to the working folder goes as an absolute path, and an argument of MAX_ARGUMENT bytes or more stays
    // behind. False when no instance listens there.
    static bool HandOver(const QString& path, const std::vector<CCharString>& tokens);
    // Sends the question to the instance listening at the path and waits for its answer; false when none came.
    static bool Ask(const QString& path, const CCharString& question, CCharString& answer);
    // Listens at the path; a socket left behind by an instance that was killed is replaced. False when it cannot.
    bool Listen(const QString& path);
    // Called from the event loop with every argument handed over, in the order sent; a connection from another
    // instance first calls the activation (the running instance comes to the front).
    void SetReceiver(std::function<void(const CCharString&)> receiver) { m_receiver = std::move(receiver); }
    void SetActivation(std::function<void()> activation) { m_activation = std::move(activation); }
    // Asked first about every message: true, with the answer sent back, when it was a question.
    using Query = std::function<bool(const CCharString& question, CCharString& answer)>;
    void SetQuery(Query query) { m_query = std::move(query); }

private:
    void Accept();
    // Hands the argument to the receiver once the event loop runs again.
    void Deliver(const CCharString& argument);

    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const CCharString&)> m_receiver;
    std::function<void()> m_activation;
    Query m_query;
};

// The check of a start: true when this is the only instance (it then listens through the object), false after the
// plain arguments went to a running one. Without a private folder for the socket every start runs on its own.
bool CheckSingleInstance(CSingleInstance& instance, const std::vector<CCharString>& tokens);
