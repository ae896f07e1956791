// Steps the end-to-end tests share: the word search's two prompts, typed as a user types them.
#pragma once

#include <string>

#include "harness/PtySession.h"

namespace sd::test {

// From an open Search menu: F10, the books and the search string, each answered once its prompt shows. True
// when both prompts came.
inline bool StartWordSearch(PtySession& session, const std::string& books, const std::string& searchString) {
  session.send("\x1b[21~");  // F10
  if (!session.waitForText(1, 2, "Enter number of book(s) you wish to search:")) return false;
  session.send(books + "\r");
  if (!session.waitForText(1, 2, "Enter Search String:")) return false;
  session.send(searchString + "\r");
  return true;
}

}  // namespace sd::test
