// The editor's built-in texts, as they are shown (spaces inside the entries included).
#include "editor/EditorTexts.h"

namespace sd {

namespace {
// One byte in the screen's own character set, not UTF-8, so text built from it has to be written
// as code page text or converted first, as TextShownFor does for the page-break line.
constexpr char DoubleLine = '\xCD';  // code page 437: the double horizontal line
// Control codes in ASCII, but code page 437 has glyphs for them, the solid triangles that point
// inward at the title.
constexpr char PointerRight = '\x10', PointerLeft = '\x11';
}  // namespace

// Order matters, since entries are shown in pairs: an entry inserted in the middle shifts the
// pairing of all that follow. The array's size is fixed by the header: a surplus entry fails to
// compile, but a missing one leaves an empty view at the end without a warning. The extern
// declaration in the header gives this const table external linkage.
const std::array<std::string_view, EditorHelpCount> EditorHelpTable{
    "F1 = Help Index",
    "F2 = Search",
    "F3 = Insert Line",
    "F4 = Delete Line",
    "F5 = Print Document",
    "F6 = Date and Time",
    "F7 = Clear Document",
    "F8 = Load File",
    "F9 = Merge File",
    "F10 = Save File",
    "Alt-Z = Insert Date",
    "Alt-X = Dash Line",
    "Alt-B = Block",
    "Alt-P = Print Block",
    "Alt-N = Insert Block",
    "Alt-D = Directory",
    "Alt-S = DOS Shell",
    "Alt-M = Margin Set",
    "Alt-C = Center",
    "Alt-A = Tab Set",
    "Alt-L = Blank Line or Name",
    "^-Ret = Page Break",
    "Alt-F1= WORD Search Menu",
    "^-F1  = Quick Directory",
    "Alt-F2= Scroll-Desk Menu",
    "Alt-F3=  Memory check",
    "Alt-F4= Miracle File",
    "Alt-F5= Parable File",
    "Alt-K = Split Line",
    "Alt-J = Join Next Line",
    "Alt-U = Undo",
    "Alt-R = Redo",
};

// The row is filled exactly: 29 + 1 + 20 + 1 + 29 = 80, the 20 counting the blanks around the
// title. A title of another length needs both runs of 29 adjusted.
const std::string EditorHeaderText =
    std::string(29, DoubleLine) + PointerRight + " Scroll-Desk Editor " + PointerLeft + std::string(29, DoubleLine);

// 3 + 6 + 3 = 12 characters. EnterEditor copies it into the editor's state; the document's line
// itself stays a form feed, and this text only takes its place on the screen.
const std::string PageBreakText = std::string(3, DoubleLine) + "Pg Brk" + std::string(3, DoubleLine);

// The period sets an entry's number apart from other figures: "10." finds the centurion's servant,
// not "The 10 lepers". Twelve rows of entries, two blank rows, the title and four rows of advice
// make 19.
const std::array<std::string_view, ReferenceListCount> MiraclesList{
    " The Gospels record 35 miracles performed by Christ.  They are:",
    "",
    "1. Water to wine        2. Nobleman's son        3. Healing at Bethesda",
    "4. 1st catch of fish    5. Synagogue demoniac    6. Peter's in-law",
    "7. Cleansing a leper    8. Healing a paralytic   9. Withered hand",
    "10. Centurion servant   11. Raising widow's son  12. Blind/dumb demoniac",
    "13. Stilling storm      14. Gadarene demoniacs   15. Healing blood issue",
    "16. Raising daughter    17. Healing 2 blind men  18. Dumb demoniac",
    "19. Feeding The 5000    20. Walking on water     21. Canaanite daughter",
    "22. Deaf Mute           23. Feeding The 4000     24. Bethsaida blind man",
    "25. Possessed boy       26. Find tribute money   27. Man born blind",
    "28. Cripple on Sabbath  29. Man with dropsy      30. Raising of Lazarus",
    "31. The 10 lepers       32. Blind Bartimaeus     33. Cursing fig tree",
    "34. Malchus' ear        35. 2nd catch of fish",
    "",
    "You may scroll through this file using the arrow & Pg keys.  To locate",
    "a specific miracle press F2 search feature and enter miracle number.  Be",
    "sure to include the period.  Example:  11.  To print use Alt-B block copy",
    "mark what you want to print and then Alt-P to print block.",
};

// Shares its row count with MiraclesList, so a row added here means a new count and a look at both
// lists: 15 rows of two parables and 4 of advice make 19, with no room for a blank row between.
const std::array<std::string_view, ReferenceListCount> ParablesList{
    " 1.  Sower of Seeds              2.  The Tares",
    " 3.  Mustard Seed                4.  The Leaven",
    " 5.  Hid Treasure                6.  Pearl of Great Price",
    " 7.  The Dragnet                 8.  Unmerciful Servant",
    " 9.  Laborers in Vineyard       10.  The Two Sons",
    "11.  Wicked Husbandman          12.  Marriage of King's Son",
    "13.  Ten Virgins                14.  The Talents",
    "15.  Seed Growing Secretly      16.  The Two Debtors",
    "17.  Good Samaritan             18.  Friend at Midnight",
    "19.  The Rich Fool              20.  Barren Fig Tree",
    "21.  The Great Supper           22.  The Lost Sheep",
    "23.  Lost Piece of Money        24.  Prodigal Son",
    "25.  Unjust Steward             26.  Rich Man & Lazarus",
    "27.  Unprofitable Servants      28.  Unjust Judge",
    "29.  Pharisee & Publican        30.  The Mina's",
    "You may scroll through this file or to locate a specific parable",
    "press F2 search feature and enter parable number.  Be sure to in-",
    "clude the period. (Example: 15.) To print use Alt-B block copy",
    "to mark what you want to print and then Alt-P to print block.",
};

}  // namespace sd
