#pragma once
// A client and its main window over fake seams, a goods catalogue in the program's
// folder, and the lobby window present under the default lobby title.
#include "connection/CommandLine.h"
#include "platform/SingleInstance.h"
#include "app/Client.h"
#include "app/Startup.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeSocket.h"
#include "support/FakeSound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace cpq::test {

class FakeInstance : public ISingleInstance {
public:
    bool taken = false;    // another instance holds the lock
    bool readOnly = false; // the lock cannot be written
    InstanceLock tryLock() override
    {
        return readOnly ? InstanceLock::CannotWrite : taken ? InstanceLock::HeldByAnother : InstanceLock::Taken;
    }
    QString folder() const override { return QStringLiteral("runtime"); }
};

// The program's folder inside a temporary folder, with the lobby's shared sound folder
// beside it holding the background music.
class GameFolder : public IProgramFolder {
public:
    QTemporaryDir root;
    GameFolder()
    {
        QDir().mkpath(path());
        QDir().mkpath(root.path() + "/common/music");
        QFile music(root.path() + "/common/music/majiang.wav");
        music.open(QIODevice::WriteOnly);
    }
    QString path() override { return root.path() + "/game"; }
};

inline const QString ValidCatalogue = QStringLiteral("<root><download res=\"http://127.0.0.1/\"/></root>");

struct TableFixture {
    FakePlatform fp;
    GameFolder folder;
    FakeLobbyLink lobby;
    FakeSocket socket;
    FakeSound sound;
    Client c{fp.platform};
    MainForm& f = c.form;
    FakeInstance instance;
    WindowHandle lobbyWindow = 0;
    std::vector<std::string> steps; // the start-up steps in the order they ran

    TableFixture()
    {
        fp.platform.lobby = &lobby;
        fp.platform.socket = &socket;
        fp.platform.sound = &sound;
        fp.platform.folder = &folder;
        lobbyWindow = lobby.addWindow(DefaultLobbyTitle);
        writeCatalogue(ValidCatalogue);
    }

    QString goodsBase() { return folder.path() + "/goods"; }

    void writeCatalogue(const QString& xml, int site = 1)
    {
        const QString dir = goodsBase() + "/site" + QString::number(site);
        QDir().mkpath(dir);
        QFile file(dir + "/iteminfo.xml");
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(xml.toUtf8());
    }

    // A player's full line: direct connection (mode 0) to 127.0.0.1:8000, site 1.
    QString playerLine(int mode = 0, const QString& port = QStringLiteral("8000"))
    {
        return QStringLiteral("玩家甲$secret$127.0.0.1$%1$翠屏厅$%2$$0$$$0$$$0$0$1$%3$")
            .arg(port)
            .arg(mode)
            .arg(goodsBase());
    }

    void load(const QString& line)
    {
        Form_Load(c, instance, line, [this](const char* s) { steps.emplace_back(s); });
    }

    // Loads expecting the process to end; returns the exit code.
    int loadEnds(const QString& line)
    {
        try {
            load(line);
        } catch (const ProcessEnded& e) {
            return e.code;
        }
        ADD_FAILURE() << "the process did not end";
        return -1;
    }
};

} // namespace cpq::test
