// Where control goes next. Every screen returns the place to continue at; one loop at the top dispatches, so
// the stack stays flat however long the program runs. Subsystems name places; only the top knows them all.
#pragma once

#include <string>
#include <utility>

namespace sd {

enum class Place {
  Startup,       // the whole start-up sequence, start flag from the command line
  Reinitialise,  // start-up keeping the start flag as set
  TitleScreen,
  MainScreen,      // first form: clears the search request state
  MainScreenKeep,  // second form: keeps the results
  Menu,            // a pull-down of the search program: `menu` 0-4
  Editor,          // the editor on `document` ("" for its default)
  Exit,
};

// The pull-down menus of the search program, in the order of the menu bar.
enum MenuId : int { SearchMenu = 0, FileMenu = 1, PrintMenu = 2, OptionsMenu = 3, RunProgramsMenu = 4 };

struct Next {
  Next(Place place = Place::Startup, int menu = 0, std::string document = {})
      : place(place), menu(menu), document(std::move(document)) {}
  Place place;
  int menu;
  std::string document;
};

}  // namespace sd
