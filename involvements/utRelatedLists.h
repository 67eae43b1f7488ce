#pragma once

// The ordered link lists the editors share (a person's or a business's related
// charges, a person's relationships): rows kept in "Priority" order, each
// written in a transaction of its own on the offense connection.

namespace db {
class Query;
}

// The place after the list's last row, or the first place.
int NextPriority(db::Query& AList);
// Posts the row being edited with its stamp; false after the error.
bool PostListRow(db::Query& AList);
// Asks, then deletes the current row and closes the gap it leaves, together
// or not at all; an empty list says so.
void DeleteListRow(db::Query& AList);
// The current row trades places with its neighbour above or below.
void MoveListRow(db::Query& AList, bool AUp);
