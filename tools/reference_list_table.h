// The entries of the two reference files: the 35 miracles and the 30 parables of Christ, numbered and named as
// the editor's miracles and parables windows list them, with the Gospel passages that tell of each and the one
// verse quoted from the King James text.
#pragma once

#include <string_view>
#include <vector>

namespace sd::reflist {

// Holds two constant tables of Scripture references as plain aggregates, with no functions and no
// state that changes. A list owns its title lines and entries, an entry owns its passages, and a
// passage owns the verse ranges within one chapter, so a reader walks the data from the top down.
// The Gospel values are the 1-based positions of those books among the 66, and being an unscoped
// enum they convert to the int book fields without a cast. Everything is filled by position in
// nested braces, so reordering the members of a struct changes what the tables mean.
enum Gospel { Matthew = 40, Mark = 41, Luke = 42, John = 43 };

// Verses first to last of one chapter.
struct VerseRange {
  // Both ends are inclusive, so a single verse repeats its number: {33, 33} is verse 33 alone, and
  // {1, 11} covers eleven verses.
  int first = 0;
  int last = 0;
};

// A passage of one chapter: "Mark 11:12-14,20-24" is Mark, 11, {12-14, 20-24}.
struct Passage {
  // Holds a Gospel value as its number, 40 to 43 in these tables; 0 is just the unset default and
  // names no book.
  int book = 0;
  int chapter = 0;
  // Ranges stand in ascending order and do not overlap within a passage. The gap between them is
  // deliberate data: {12, 14}, {20, 24} leaves out verses 15 to 19, so merging them into first and
  // last would cite too much.
  std::vector<VerseRange> ranges;
};

// Three ints in the order book, chapter, verse: swapped values still compile, so check a new entry
// by eye. {John, 2, 11} is John 2:11.
struct Verse {
  int book = 0;
  int chapter = 0;
  int verse = 0;
};

struct Entry {
  // Counts from 1 without gaps in both tables, so entry n sits at index n - 1. The title text
  // tells the user to type this number, so inserting an entry means renumbering those after it.
  int number = 0;
  // A view that owns no characters. String literals last for the whole program; a name built in a
  // temporary string would leave it dangling.
  std::string_view name;
  // At most one passage per Gospel, in Gospel order. Different entries may share verses: miracle
  // 15 cites Matthew 9:20-22, which lies inside miracle 16's Matthew 9:18-26, so a verse does not
  // identify one entry.
  std::vector<Passage> passages;
  // Lies inside one of this entry's own passages, though not necessarily the first: miracle 19
  // lists Matthew first but quotes John 6:11, from its fourth passage. Keep that true when
  // changing either field.
  Verse keyVerse;
};

struct ReferenceList {
  std::string_view fileName;   // "MIRACLE.DAT"
  std::string_view headingTag; // "MIRACLE:", which marks a heading line in the editor
  // One element per line, without line ends, and broken by hand to stay under 80 columns.
  std::vector<std::string_view> titleBlock;
  std::vector<Entry> entries;
};

// The inline keyword gives the program one shared object however many sources include this header.
// It is const rather than constexpr because its vectors hold allocated memory, so it is built at
// run time.
inline const ReferenceList kMiracles{
    "MIRACLE.DAT",
    "MIRACLE:",
    {
        "MIRACLES OF CHRIST",
        "",
        "The miracles of Christ recorded in the Gospels, in the order of the list shown",
        "when this file is opened. Each heading gives the Gospel passages that tell of",
        "the miracle; a verse from the King James text follows it.",
        "To go to a miracle press F2 and enter its number followed by the period.",
    },
    {
        {1, "Water to wine", {{John, 2, {{1, 11}}}}, {John, 2, 11}},
        {2, "Nobleman's son", {{John, 4, {{46, 54}}}}, {John, 4, 50}},
        {3, "Healing at Bethesda", {{John, 5, {{1, 9}}}}, {John, 5, 8}},
        {4, "1st catch of fish", {{Luke, 5, {{1, 11}}}}, {Luke, 5, 6}},
        {5, "Synagogue demoniac", {{Mark, 1, {{21, 28}}}, {Luke, 4, {{31, 37}}}}, {Mark, 1, 25}},
        {6, "Peter's in-law", {{Matthew, 8, {{14, 15}}}, {Mark, 1, {{29, 31}}}, {Luke, 4, {{38, 39}}}},
         {Matthew, 8, 15}},
        {7, "Cleansing a leper", {{Matthew, 8, {{2, 4}}}, {Mark, 1, {{40, 45}}}, {Luke, 5, {{12, 15}}}},
         {Mark, 1, 41}},
        {8, "Healing a paralytic", {{Matthew, 9, {{2, 8}}}, {Mark, 2, {{3, 12}}}, {Luke, 5, {{18, 26}}}},
         {Mark, 2, 11}},
        {9, "Withered hand", {{Matthew, 12, {{9, 13}}}, {Mark, 3, {{1, 5}}}, {Luke, 6, {{6, 10}}}},
         {Matthew, 12, 13}},
        {10, "Centurion servant", {{Matthew, 8, {{5, 13}}}, {Luke, 7, {{1, 10}}}}, {Matthew, 8, 13}},
        {11, "Raising widow's son", {{Luke, 7, {{11, 17}}}}, {Luke, 7, 15}},
        {12, "Blind/dumb demoniac", {{Matthew, 12, {{22, 23}}}, {Luke, 11, {{14, 14}}}}, {Matthew, 12, 22}},
        {13, "Stilling storm", {{Matthew, 8, {{23, 27}}}, {Mark, 4, {{35, 41}}}, {Luke, 8, {{22, 25}}}},
         {Mark, 4, 39}},
        {14, "Gadarene demoniacs", {{Matthew, 8, {{28, 34}}}, {Mark, 5, {{1, 20}}}, {Luke, 8, {{26, 39}}}},
         {Matthew, 8, 32}},
        {15, "Healing blood issue", {{Matthew, 9, {{20, 22}}}, {Mark, 5, {{25, 34}}}, {Luke, 8, {{43, 48}}}},
         {Mark, 5, 34}},
        {16, "Raising daughter", {{Matthew, 9, {{18, 26}}}, {Mark, 5, {{22, 43}}}, {Luke, 8, {{41, 56}}}},
         {Mark, 5, 41}},
        {17, "Healing 2 blind men", {{Matthew, 9, {{27, 31}}}}, {Matthew, 9, 29}},
        {18, "Dumb demoniac", {{Matthew, 9, {{32, 34}}}}, {Matthew, 9, 33}},
        {19, "Feeding The 5000",
         {{Matthew, 14, {{15, 21}}}, {Mark, 6, {{35, 44}}}, {Luke, 9, {{12, 17}}}, {John, 6, {{5, 14}}}},
         {John, 6, 11}},
        {20, "Walking on water", {{Matthew, 14, {{22, 33}}}, {Mark, 6, {{45, 52}}}, {John, 6, {{16, 21}}}},
         {Matthew, 14, 27}},
        {21, "Canaanite daughter", {{Matthew, 15, {{21, 28}}}, {Mark, 7, {{24, 30}}}}, {Matthew, 15, 28}},
        {22, "Deaf Mute", {{Mark, 7, {{31, 37}}}}, {Mark, 7, 34}},
        {23, "Feeding The 4000", {{Matthew, 15, {{32, 39}}}, {Mark, 8, {{1, 9}}}}, {Matthew, 15, 36}},
        {24, "Bethsaida blind man", {{Mark, 8, {{22, 26}}}}, {Mark, 8, 25}},
        {25, "Possessed boy", {{Matthew, 17, {{14, 21}}}, {Mark, 9, {{14, 29}}}, {Luke, 9, {{37, 43}}}},
         {Matthew, 17, 18}},
        {26, "Find tribute money", {{Matthew, 17, {{24, 27}}}}, {Matthew, 17, 27}},
        {27, "Man born blind", {{John, 9, {{1, 7}}}}, {John, 9, 7}},
        {28, "Cripple on Sabbath", {{Luke, 13, {{10, 17}}}}, {Luke, 13, 12}},
        {29, "Man with dropsy", {{Luke, 14, {{1, 6}}}}, {Luke, 14, 4}},
        {30, "Raising of Lazarus", {{John, 11, {{1, 44}}}}, {John, 11, 43}},
        {31, "The 10 lepers", {{Luke, 17, {{11, 19}}}}, {Luke, 17, 14}},
        {32, "Blind Bartimaeus", {{Matthew, 20, {{29, 34}}}, {Mark, 10, {{46, 52}}}, {Luke, 18, {{35, 43}}}},
         {Mark, 10, 52}},
        {33, "Cursing fig tree", {{Matthew, 21, {{18, 22}}}, {Mark, 11, {{12, 14}, {20, 24}}}}, {Matthew, 21, 19}},
        {34, "Malchus' ear", {{Luke, 22, {{50, 51}}}, {John, 18, {{10, 11}}}}, {Luke, 22, 51}},
        {35, "2nd catch of fish", {{John, 21, {{1, 11}}}}, {John, 21, 6}},
    },
};

// Same layout as the miracles, with its own numbering from 1, so a number means something only
// together with its list. Here too the quoted verse can come from a later passage: parable 22
// cites Matthew 18:12-14 first but quotes Luke 15:4.
inline const ReferenceList kParables{
    "PARABLE.DAT",
    "PARABLE:",
    {
        "PARABLES OF CHRIST",
        "",
        "The parables of Christ recorded in the Gospels, in the order of the list shown",
        "when this file is opened. Each heading gives the Gospel passages that tell the",
        "parable; a verse from the King James text follows it.",
        "To go to a parable press F2 and enter its number followed by the period.",
    },
    {
        {1, "Sower of Seeds", {{Matthew, 13, {{3, 23}}}, {Mark, 4, {{3, 20}}}, {Luke, 8, {{5, 15}}}},
         {Luke, 8, 11}},
        {2, "The Tares", {{Matthew, 13, {{24, 30}, {36, 43}}}}, {Matthew, 13, 30}},
        {3, "Mustard Seed", {{Matthew, 13, {{31, 32}}}, {Mark, 4, {{30, 32}}}, {Luke, 13, {{18, 19}}}},
         {Matthew, 13, 31}},
        {4, "The Leaven", {{Matthew, 13, {{33, 33}}}, {Luke, 13, {{20, 21}}}}, {Matthew, 13, 33}},
        {5, "Hid Treasure", {{Matthew, 13, {{44, 44}}}}, {Matthew, 13, 44}},
        {6, "Pearl of Great Price", {{Matthew, 13, {{45, 46}}}}, {Matthew, 13, 46}},
        {7, "The Dragnet", {{Matthew, 13, {{47, 50}}}}, {Matthew, 13, 47}},
        {8, "Unmerciful Servant", {{Matthew, 18, {{23, 35}}}}, {Matthew, 18, 33}},
        {9, "Laborers in Vineyard", {{Matthew, 20, {{1, 16}}}}, {Matthew, 20, 16}},
        {10, "The Two Sons", {{Matthew, 21, {{28, 32}}}}, {Matthew, 21, 28}},
        {11, "Wicked Husbandman", {{Matthew, 21, {{33, 44}}}, {Mark, 12, {{1, 12}}}, {Luke, 20, {{9, 19}}}},
         {Matthew, 21, 33}},
        {12, "Marriage of King's Son", {{Matthew, 22, {{1, 14}}}}, {Matthew, 22, 14}},
        {13, "Ten Virgins", {{Matthew, 25, {{1, 13}}}}, {Matthew, 25, 13}},
        {14, "The Talents", {{Matthew, 25, {{14, 30}}}}, {Matthew, 25, 21}},
        {15, "Seed Growing Secretly", {{Mark, 4, {{26, 29}}}}, {Mark, 4, 27}},
        {16, "The Two Debtors", {{Luke, 7, {{41, 43}}}}, {Luke, 7, 42}},
        {17, "Good Samaritan", {{Luke, 10, {{30, 37}}}}, {Luke, 10, 33}},
        {18, "Friend at Midnight", {{Luke, 11, {{5, 8}}}}, {Luke, 11, 8}},
        {19, "The Rich Fool", {{Luke, 12, {{16, 21}}}}, {Luke, 12, 20}},
        {20, "Barren Fig Tree", {{Luke, 13, {{6, 9}}}}, {Luke, 13, 6}},
        {21, "The Great Supper", {{Luke, 14, {{16, 24}}}}, {Luke, 14, 16}},
        {22, "The Lost Sheep", {{Matthew, 18, {{12, 14}}}, {Luke, 15, {{3, 7}}}}, {Luke, 15, 4}},
        {23, "Lost Piece of Money", {{Luke, 15, {{8, 10}}}}, {Luke, 15, 8}},
        {24, "Prodigal Son", {{Luke, 15, {{11, 32}}}}, {Luke, 15, 24}},
        {25, "Unjust Steward", {{Luke, 16, {{1, 8}}}}, {Luke, 16, 8}},
        {26, "Rich Man & Lazarus", {{Luke, 16, {{19, 31}}}}, {Luke, 16, 31}},
        {27, "Unprofitable Servants", {{Luke, 17, {{7, 10}}}}, {Luke, 17, 10}},
        {28, "Unjust Judge", {{Luke, 18, {{1, 8}}}}, {Luke, 18, 1}},
        {29, "Pharisee & Publican", {{Luke, 18, {{9, 14}}}}, {Luke, 18, 13}},
        {30, "The Mina's", {{Luke, 19, {{11, 27}}}}, {Luke, 19, 13}},
    },
};

}  // namespace sd::reflist
