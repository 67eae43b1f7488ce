/*
 * Gives each test a private copy of a fully built server site without the cost of building it
 * every time. The first process to need a kind of site builds and seeds a master in a cache beside
 * the executable; the constructor copies the master's files into a temporary folder and writes a
 * configuration for the copy. Changes a test makes therefore stay in its copy, and the master must
 * not be altered once stored. The query helpers connect to a named database for each call and
 * return results in forms that are easy to compare.
 */
#include "tests/support/TestSite.h"

#include "platform/core/IniFile.h"
#include "platform/core/UniqueKey.h"
#include "server/ServerObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sodium.h>
#include <stdexcept>

namespace test {

namespace {

// Fills a new site with the rows tests count on: one agency, the juvenile ages, the password rules
// and one user. CFG and EMPMAST are separate connections, each with its own transaction.
void Seed(const server::SiteFolder& site) {
    const auto key = [] { return core::EncodeUniqueKey(QUuid::createUuid()); };
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    cfg->StartTransaction();
    // The doubled quote stores a single apostrophe, and the brackets let the keyword PRIMARY serve
    // as a column name.
    cfg->Execute(
        QStringLiteral("INSERT INTO CFGAGNCY (UNIQUEKEY, ORG_ABBREV, ORG, ORG_STATEA, "
                       "[PRIMARY], UseNIBRS) VALUES (:Key, :Agency, 'Test Sheriff''s Office', "
                       "'FL', 1, 1)"),
        {{QStringLiteral("Key"), key()}, {QStringLiteral("Agency"), TestSite::Agency}});
    // Three rows in group JuvenileAges: S is 18, V is 16 and General is 18, stored as text.
    for (const auto& [id, value] : {std::pair{"S", "18"}, {"V", "16"}, {"General", "18"}})
        cfg->Execute(QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, "
                                    "VariableValue) VALUES (:Key, 'JuvenileAges', :Id, :Value)"),
                     {{QStringLiteral("Key"), key()},
                      {QStringLiteral("Id"), QLatin1String(id)},
                      {QStringLiteral("Value"), QLatin1String(value)}});
    cfg->Commit();
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    empMast->StartTransaction();
    empMast->Execute(
        QStringLiteral("INSERT INTO PasswordRules (UniqueKey, MinLength, MaxLength, MinLetters, "
                       "MinDigits, MaxAgeDays) VALUES (:Key, 8, 15, 1, 1, 90)"),
        {{QStringLiteral("Key"), key()}});
    // Only the hash of the password is stored. The time of change is the moment the master is
    // built, and its copies share it.
    empMast->Execute(QStringLiteral("INSERT INTO Users (UserName, PerNo, EncryptedPassword, "
                                    "PwdLastChanged, PwdChangeNow) VALUES (:UserName, :PerNo, "
                                    ":Hash, :Changed, 0)"),
                     {{QStringLiteral("UserName"), TestSite::UserName},
                      {QStringLiteral("PerNo"), TestSite::PerNo},
                      {QStringLiteral("Hash"), QuickPasswordHash(TestSite::Password)},
                      {QStringLiteral("Changed"), QDateTime::currentDateTimeUtc()}});
    empMast->Commit();
}

void BuildMinimalSite(const QString& folder) {
    // Creates the tables that Seed then fills, so the order matters.
    server::CreateSite(folder, QString());
    Seed(server::SiteFolder(folder));
}

// The executable's own master site of a name, made by the first test process
// that needs it and shared by the later ones (ctest runs each test in a
// process of its own). A rebuilt executable makes a new one.
QString MasterSite(const QString& name, const std::function<void(const QString&)>& build) {
    // Needs the application object, which supplies the path of the executable.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The modification time is part of the name: program "t" and site "minimal", changed at
    // 1700000000000, give site-cache/t-minimal-1700000000000.
    const QString root = QStringLiteral("%1/site-cache/%2-%3-%4")
                             .arg(program.absolutePath(), program.fileName(), name)
                             .arg(program.lastModified().toMSecsSinceEpoch());
    // Only the rename below creates this name, so a folder found here is complete.
    if (QFileInfo::exists(root)) return root;
    // Built under a name of its own and renamed, so that a process running at
    // the same time never sees half a site.
    const QString building =
        root + QStringLiteral(".building-") + QString::number(QCoreApplication::applicationPid());
    // An earlier process with the same id may have been killed while building and left its folder.
    QDir(building).removeRecursively();
    try {
        // A build that throws leaves nothing in the cache, and the caller still gets the original
        // exception.
        build(building);
    } catch (...) {
        QDir(building).removeRecursively();
        throw;
    }
    // The rename also fails when another process stored the same master first. Its site serves
    // equally well, so ours is dropped, and only a missing root is an error.
    if (!QDir().rename(building, root)) {
        QDir(building).removeRecursively();
        if (!QFileInfo::exists(root)) throw std::runtime_error("cannot store the test site");
    }
    // The sites of earlier builds of the executable are of no further use.
    QDir cache(QFileInfo(root).absolutePath());
    const QString current = QFileInfo(root).fileName();
    // The prefix test spares the current master and also folders such as
    // "t-minimal-1700000000000.building-42", which another process may still be filling.
    for (const QString& old :
         cache.entryList({QStringLiteral("%1-%2-*").arg(program.fileName(), name)}, QDir::Dirs))
        if (!old.startsWith(current)) QDir(cache.filePath(old)).removeRecursively();
    return root;
}

// Copies the files directly in the folder, not its subfolders. QFile::copy refuses to overwrite,
// so a file already at the target ends in an exception.
void CopyFiles(const QDir& from, const QString& to) {
    for (const QString& file : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(file), to + u'/' + file))
            throw std::runtime_error(
                ("cannot copy " + from.filePath(file) + " to " + to).toStdString());
}

}  // namespace

// Uses libsodium's lowest cost limits to keep tests quick. The salt is random, so two calls with
// one password give different strings; each string carries its salt and limits, which is what
// verification needs.
QString QuickPasswordHash(const QString& password) {
    // A result of 1 means the library was already started, so only negative values are failures.
    if (sodium_init() < 0) throw std::runtime_error("the password library could not be started");
    const QByteArray text = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

TestSite::TestSite() : TestSite(QStringLiteral("minimal"), BuildMinimalSite) {}

TestSite::TestSite(const QString& name, const SiteBuilder& build)
    : server::SiteFolder(TempTree::Path()) {
    server::RegisterServerObjects();
    const server::SiteFolder master(MasterSite(name, build));
    // The key is read from the master so that the configuration written below for the copy carries
    // the same one.
    serverKey_ = core::IniFile::Load(master.IniFile())
                     .ReadString(QStringLiteral("Server"), QStringLiteral("ServerKey"), QString());
    // The configuration files beside Tervala.ini, which is written for the copy;
    // the site file and the files of databases that live in files of their own.
    CopyFiles(QFileInfo(master.IniFile()).absoluteDir(), MakeFolder(QStringLiteral("Tervala.Cfg")));
    CopyFiles(QFileInfo(master.SiteFile()).absoluteDir(), MakeFolder(QStringLiteral("Data")));
    // Must follow the copying, which brings the master's Tervala.ini along: this call replaces it,
    // whereas a file written earlier would make CopyFiles throw.
    server::WriteSiteConfiguration(*this, serverKey_, QString());
}

std::unique_ptr<db::Result> TestSite::Query(const QString& database, const QString& sql,
                                            db::Parameters&& parameters) const {
    return Connect(database)->Query(sql, parameters);
}

QVariant TestSite::Value(const QString& database, const QString& sql,
                         db::Parameters&& parameters) const {
    const auto rows = Query(database, sql, std::move(parameters));
    // The first column of the first row; an invalid QVariant tells that no row was found.
    return rows->RowCount() > 0 ? rows->Value(0, 0) : QVariant();
}

// Turns each row into one string, so a whole result can be compared with a list: the values "A "
// and 5 become "A|5". Rows keep the order of the query, so a test that depends on it needs ORDER
// BY.
QStringList TestSite::Rows(const QString& database, const QString& sql,
                           db::Parameters&& parameters) const {
    const auto result = Query(database, sql, std::move(parameters));
    QStringList rows;
    for (qsizetype row = 0; row < result->RowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < result->ColumnCount(); ++column)
            values << result->Value(row, column).toString().trimmed();
        rows << values.join(u'|');
    }
    return rows;
}

void TestSite::Execute(const QString& database, const QString& sql,
                       db::Parameters&& parameters) const {
    Connect(database)->Execute(sql, parameters);
}

// The name "mobile" keeps this master apart from the minimal one in the cache. The seed rows are
// the same; only the site kind differs.
MobileTestSite::MobileTestSite()
    : TestSite(QStringLiteral("mobile"), [](const QString& folder) {
          server::CreateSite(folder, QString(), server::SiteKind::Mobile);
          Seed(server::SiteFolder(folder));
      }) {}

}  // namespace test
