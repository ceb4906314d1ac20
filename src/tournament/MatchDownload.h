#pragma once
// The match configuration file: the cached copy in the program's "matchcache" folder, its
// download over HTTP when the server's MD5 names another file, and its reading.
#include <QByteArray>
#include <QString>

namespace cpq {

struct Tournament;

// The folder of the cached configuration and of the download's target.
QString matchCacheFolder(Tournament& t);

// Sets MatchFileName from the announced URL: true when it is a plain file name. With no
// URL or MD5 the feature is off (MatchFileLoaded, MatchListShown cleared, no name).
bool GetMatchFileName(Tournament& t);
// True when the cached file exists and its MD5 is the announced one (letter case aside).
// A missing file (or no names) also clears MatchListShown.
bool checkMd5(Tournament& t);
// Reads the cached file into the definitions and the room chip table.
bool GetAllMatch(Tournament& t);

// The end of the configuration transfer numbered `generation`: `ok` and the body as the
// HTTP seam reports them. A transfer that a newer announcement or a new login replaced
// counts for nothing.
void MatchDownloadDone(Tournament& t, int generation, bool ok, const QByteArray& body);

} // namespace cpq
