// Steps the end-to-end tests share, typed as a user types them: the word search's two prompts, and the ways
// out of the editor and the program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness/PtySession.h"

namespace sd::test {

// From an open Search menu: F10, the books and the search string, each answered once its prompt shows. True
// when both prompts came.
inline bool StartWordSearch(PtySession& session, const std::string& books, const std::string& searchString) {
  session.press(Keys().press(dos::F10));
  if (!session.waitForText(1, 2, "Enter number of book(s) you wish to search:")) return false;
  session.send(books + "\r");
  if (!session.waitForText(1, 2, "Enter Search String:")) return false;
  session.send(searchString + "\r");
  return true;
}

// From the title screen: "2" into the editor, then F8 and the file's name; true once its first line shows
// `firstText` at row 3.
inline bool LoadInTheEditor(PtySession& session, const std::string& name, const std::string& firstText) {
  session.send("2");
  if (!session.waitForText(2, 31, " Scroll-Desk Editor ")) return false;
  session.press(Keys().press(dos::F8));
  if (!session.waitForText(1, 1, "Load Filename:")) return false;
  session.send(name + "\r");
  return session.waitForText(3, 2, firstText);
}

// From an open Search menu: Esc, then y at the quit question; the program ends with status 0.
inline void QuitFromTheSearchMenu(PtySession& session) {
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
}

// In the editor: Esc, then Y at the exit question, to the search program's main screen; then out of the program.
inline void LeaveTheEditorAndTheProgram(PtySession& session) {
  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(9, 24, "EXIT SCROLL-DESK EDITOR?   (Y/N)"));
  session.send("y");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
}

}  // namespace sd::test
