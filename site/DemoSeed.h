#pragma once

#include "server/Site.h"

#include <QDateTime>
#include <QString>

namespace site {

// The demo users. The README gives their passwords.
struct DemoUser {
    const char* userName;
    const char* password;
    const char* perNo;
};
inline constexpr DemoUser DemoAdministrator = {"ADMIN", "ADMIN2026", "00100"};
inline constexpr DemoUser DemoOfficer = {"OFFICER", "OFFICER2026", "00200"};
inline constexpr DemoUser DemoClerk = {"CLERK", "CLERK2026", "00300"};  // must change it
// Full access to offense reports and CIC only, so that the status steps ask
// for a second login.
inline constexpr DemoUser DemoDeputy = {"DEPUTY", "DEPUTY2026", "00400"};

inline constexpr char DemoAgency[] = "SO";

// Fills a new site with the demo: users and their rights, the primary agency
// and its configuration, code tables, reports in every state the main list
// shows, and dispatch calls received in the seven days before now, which the
// call-history import finds, with the dispatch geography that addresses are
// validated against, in one transaction; then the case-management variation's
// Reports menu and, on a laptop's site, the laptop's configuration row for the
// demo officer.
void SeedDemo(const server::SiteFolder& site, const QString& serverKey, const QDateTime& now,
              server::SiteKind kind = server::SiteKind::Desktop);

}  // namespace site
