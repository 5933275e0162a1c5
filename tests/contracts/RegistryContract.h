#pragma once
// What TRegistry callers rely on, run against every store: the in-memory store
// natively and under Wine, and the real registry under Wine. A store passes
// when it behaves as the Windows registry does.
//
// A traits type gives the store: `static std::unique_ptr<platform::RegistryStore>
// Make()`, `static std::string ScratchKey()` (a fresh key below HKEY_CURRENT_USER),
// `static void Cleanup(platform::RegistryStore&, const std::string&)` and
// `static bool ValuesInNameOrder()` (Wine sorts values; Windows keeps creation order).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

namespace registry_contract {

using platform::RegistryError;
using platform::RegistryRoot;
using platform::TRegistry;
using Names = std::vector<std::string>;

template <typename Traits>
class RegistryContract : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = Traits::Make();
    scratch_ = Traits::ScratchKey();
  }
  // Keys and watches are locals of the test bodies, so they are gone by the time this runs, while
  // store_ is still alive. Make must not return null, because the store is dereferenced here.
  void TearDown() override { Traits::Cleanup(*store_, scratch_); }

  // A path below the test's own key.
  std::string P(const std::string& relative = "") const {
    return relative.empty() ? scratch_ : scratch_ + "\\" + relative;
  }
  // Creates the key when it is absent. It uses EXPECT because googletest's ASSERT macros return
  // without a value and can't be used in a function that returns one; after a failure the caller
  // still gets an object, with the failure already recorded.
  TRegistry Open(const std::string& relative) {
    TRegistry registry(*store_);
    EXPECT_TRUE(registry.OpenKey(P(relative), true)) << relative;
    return registry;
  }
  // Opens without creating, so that looking never adds a key. A missing key and a key without
  // subkeys both give an empty list; a test that must tell them apart has to open the key itself.
  Names KeyNames(const std::string& relative) {
    TRegistry registry(*store_);
    Names names;
    if (registry.OpenKey(P(relative), false)) registry.GetKeyNames(names);
    return names;
  }

  std::unique_ptr<platform::RegistryStore> store_;
  std::string scratch_;
};

TYPED_TEST_SUITE_P(RegistryContract);

TYPED_TEST_P(RegistryContract, OpenWithoutCreateFindsOnlyExistingKeysAndCreatesNothing) {
  // Members of the fixture need `this->` in these tests, since the base class depends on the
  // template parameter and plain names are not looked up in it.
  TRegistry registry(*this->store_);
  // Makes the scratch key first, so that the empty list below means "no subkeys" and not "no such
  // key".
  ASSERT_TRUE(registry.OpenKey(this->P(), true));
  EXPECT_FALSE(registry.OpenKey(this->P("Missing\\Deeper"), false));
  EXPECT_FALSE(registry.OpenKeyReadOnly(this->P("Missing")));
  EXPECT_EQ(this->KeyNames(""), Names{});

  EXPECT_TRUE(registry.OpenKey(this->P("One\\Two\\Three"), true));
  EXPECT_EQ(this->KeyNames(""), Names{"One"});
  EXPECT_EQ(this->KeyNames("One"), Names{"Two"});
  EXPECT_TRUE(registry.OpenKey(this->P("one\\TWO\\three"), false));
  EXPECT_EQ(this->KeyNames("One\\Two"), Names{"Three"});
}

TYPED_TEST_P(RegistryContract, PathsAreRelativeToTheRootWhicheverKeyIsOpen) {
  TRegistry registry(*this->store_);
  ASSERT_TRUE(registry.OpenKey(this->P("Parent"), true));
  // One leading and one trailing backslash are accepted, and CurrentPath gives the path back
  // without them.
  ASSERT_TRUE(registry.OpenKey("\\" + this->P("Parent\\Child") + "\\", true));
  EXPECT_EQ(registry.CurrentPath(), this->P("Parent\\Child"));
  registry.WriteString("Where", "child");
  // Looked up directly below HKEY_CURRENT_USER, so this relies on no key named "Child" existing
  // there.
  EXPECT_FALSE(registry.OpenKey("Child", false));
  EXPECT_EQ(registry.CurrentPath(), "");  // a failed open leaves no key open
  EXPECT_FALSE(registry.ValueExists("Where"));
  EXPECT_TRUE(registry.OpenKey(this->P("Parent"), false));
  EXPECT_FALSE(registry.ValueExists("Where"));
  // Parent is open at this point. If paths were taken from the open key, this full path would be
  // sought below Parent and not found.
  EXPECT_TRUE(registry.OpenKey(this->P("Parent\\Child"), false));
  EXPECT_EQ(registry.ReadString("Where"), "child");
}

TYPED_TEST_P(RegistryContract, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
  {
    TRegistry registry = this->Open("Mixed Case");
    registry.WriteString("Value", "one");
    // Overwrites "Value" under another spelling: the data becomes "two", while the name stays as
    // first written, which the enumeration below confirms.
    registry.WriteString("VALUE", "two");
    registry.WriteString("Имя", "три");
  }
  TRegistry registry(*this->store_);
  ASSERT_TRUE(registry.OpenKey(this->P("MIXED CASE"), false));
  EXPECT_EQ(registry.ReadString("value"), "two");
  // Case folding has to cover Cyrillic too; a comparison that folds ASCII alone would miss this
  // value.
  EXPECT_EQ(registry.ReadString("ИМЯ"), "три");
  Names values;
  registry.GetValueNames(values);
  EXPECT_EQ(values.size(), 2u);
  EXPECT_NE(std::find(values.begin(), values.end(), "Value"), values.end());
  EXPECT_EQ(this->KeyNames(""), Names{"Mixed Case"});
  EXPECT_TRUE(registry.OpenKey(this->P("Ключ"), true));
  EXPECT_TRUE(registry.OpenKey(this->P("КЛЮЧ"), false));
  EXPECT_EQ(this->KeyNames("").size(), 2u);
}

TYPED_TEST_P(RegistryContract, SubKeysEnumerateByNameComparedInLowerCase) {
  TRegistry registry(*this->store_);
  // Eleven names make ten keys: "B" opens the existing "b", which keeps its spelling.
  for (const char* name : {"b", "A", "_x", "a1", "Я", "я2", "Z", "[", "é", "ё", "B"}) {
    ASSERT_TRUE(registry.OpenKey(this->P(std::string("Order\\") + name), true)) << name;
  }
  // "[" and "_" stand before the letters, as they do before lower-case ones.
  EXPECT_EQ(this->KeyNames("Order"), (Names{"[", "_x", "A", "a1", "b", "Z", "é", "Я", "я2", "ё"}));
}

TYPED_TEST_P(RegistryContract, ValuesEnumerateInTheRegistryOrder) {
  TRegistry registry = this->Open("Values");
  for (const char* name : {"b", "A", "_x", "Я", "a1"}) registry.WriteInteger(name, 1);
  registry.WriteInteger("b", 2);  // rewriting keeps the value's place
  Names values;
  registry.GetValueNames(values);
  // TypeParam is the traits type, so each store states which of the two orders it has to keep.
  if (TypeParam::ValuesInNameOrder()) {
    EXPECT_EQ(values, (Names{"_x", "A", "a1", "b", "Я"}));
  } else {
    EXPECT_EQ(values, (Names{"b", "A", "_x", "Я", "a1"}));
  }
  EXPECT_TRUE(registry.DeleteValue("A"));
  registry.GetValueNames(values);
  // Five names less the deleted one. The list still held five before the call, so a GetValueNames
  // that appended would give nine.
  EXPECT_EQ(values.size(), 4u);
}

TYPED_TEST_P(RegistryContract, WrittenValuesReadBackWithTheirTypesAndSizes) {
  TRegistry registry = this->Open("Types");
  registry.WriteString("Text", "abc");
  registry.WriteString("Russian", "Пуск");
  registry.WriteString("Empty", "");
  registry.WriteString("", "default value");
  registry.WriteInteger("Negative", -5);
  registry.WriteBool("Flag", true);
  const std::uint8_t bytes[] = {1, 0, 0, 0};
  registry.WriteBinaryData("NoFind", bytes);

  struct Case {
    const char* name;
    int size;
  };
  // Sizes are in bytes of the stored data, and strings are UTF-16 with their terminator: "abc" is
  // (3 + 1) * 2 = 8, "Пуск" is (4 + 1) * 2 = 10, an empty string is 2 and "default value" is (13 +
  // 1) * 2 = 28. Integers and flags take 4, and -1 stands for an absent value.
  for (const Case& c :
       {Case{"Text", 8}, Case{"Russian", 10}, Case{"Empty", 2}, Case{"", 28}, Case{"Negative", 4},
        Case{"Flag", 4}, Case{"NoFind", 4}, Case{"Absent", -1}}) {
    EXPECT_EQ(registry.GetDataSize(c.name), c.size) << c.name;
    // An empty string still exists, with size 2; only the absent value's -1 makes this expect
    // false.
    EXPECT_EQ(registry.ValueExists(c.name), c.size >= 0) << c.name;
  }
  EXPECT_EQ(registry.ReadString("Text"), "abc");
  EXPECT_EQ(registry.ReadString("Russian"), "Пуск");
  EXPECT_EQ(registry.ReadString("Empty"), "");
  EXPECT_EQ(registry.ReadString(""), "default value");
  // An absent string reads the same as a stored empty one, so ReadString can't tell them apart;
  // ValueExists or GetDataSize can.
  EXPECT_EQ(registry.ReadString("Absent"), "");
  EXPECT_EQ(registry.ReadInteger("Negative"), -5);
  // A flag is stored as an integer, so the two read each other's values, and -5 counts as true
  // just as 1 does.
  EXPECT_TRUE(registry.ReadBool("Negative"));
  EXPECT_EQ(registry.ReadInteger("Flag"), 1);
  registry.WriteBool("Flag", false);
  EXPECT_FALSE(registry.ReadBool("Flag"));

  std::uint8_t buffer[8] = {};
  EXPECT_EQ(registry.ReadBinaryData("NoFind", buffer), 4);
  EXPECT_EQ(buffer[0], 1);
  // Absent binary data gives 0 bytes and no error, unlike an absent integer, which raises.
  EXPECT_EQ(registry.ReadBinaryData("Absent", buffer), 0);
  std::uint8_t small[3] = {};
  // Four stored bytes don't fit in three: the read raises instead of handing back a cut-off value.
  EXPECT_THROW(registry.ReadBinaryData("NoFind", small), RegistryError);
}

TYPED_TEST_P(RegistryContract, OtherTypesAndAbsentIntegersRaiseAnErrorThatNamesTheValue) {
  TRegistry registry = this->Open("Errors");
  registry.WriteString("TextValue", "1");
  registry.WriteInteger("NumberValue", 1);
  // Runs one read and tells whether it raised RegistryError. A message without the value's name
  // fails the test through the EXPECT, though the result is still true; an exception of another
  // type passes through and fails the test as well.
  const auto raises = [](auto read, const std::string& name) {
    try {
      read();
    } catch (const RegistryError& error) {
      EXPECT_NE(error.Message().find(name), std::string::npos) << error.Message();
      return true;
    }
    return false;
  };
  std::uint8_t buffer[16];
  // The text "1" is not converted to a number: the stored type decides, not what the text looks
  // like.
  EXPECT_TRUE(raises([&] { (void)registry.ReadInteger("TextValue"); }, "TextValue"));
  EXPECT_TRUE(raises([&] { (void)registry.ReadInteger("AbsentValue"); }, "AbsentValue"));
  EXPECT_TRUE(raises([&] { (void)registry.ReadBool("AbsentValue"); }, "AbsentValue"));
  EXPECT_TRUE(raises([&] { (void)registry.ReadString("NumberValue"); }, "NumberValue"));
  // Both values take 4 bytes and the buffer holds 16, so these two errors can come only from the
  // type, not from the size.
  EXPECT_TRUE(raises([&] { (void)registry.ReadBinaryData("TextValue", buffer); }, "TextValue"));
  EXPECT_TRUE(raises([&] { (void)registry.ReadBinaryData("NumberValue", buffer); }, "NumberValue"));
}

TYPED_TEST_P(RegistryContract, ExpandStringsReadUnexpandedAndUnknownTypesReadAsBinary) {
  {
    // Writes through the store's own key object, which takes a type and raw bytes, so the test
    // controls exactly what is stored. The block closes that key before TRegistry opens it.
    auto key = this->store_->OpenKey(RegistryRoot::CurrentUser, this->P("Raw"), true, false);
    ASSERT_NE(key, nullptr);
    const std::u16string path = u"%SystemRoot%\\x";
    std::vector<std::uint8_t> data;
    // Splits each UTF-16 unit into low byte, then high byte, the order Windows stores: "%"
    // (U+0025) becomes 25 00.
    for (const char16_t unit : path) {
      data.push_back(static_cast<std::uint8_t>(unit));
      data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // The terminator is part of the stored data, so one zero unit is added by hand.
    data.insert(data.end(), {0, 0});
    ASSERT_TRUE(key->SetValue("Expand", platform::registry_type::ExpandString, data));
    // A list holding the one string "a": the unit for "a", its terminator, and one more zero unit
    // that ends the list, 6 bytes in all.
    const std::uint8_t multi[] = {'a', 0, 0, 0, 0, 0};
    ASSERT_TRUE(key->SetValue("Multi", platform::registry_type::MultiString, multi));
  }
  TRegistry registry(*this->store_);
  ASSERT_TRUE(registry.OpenKey(this->P("Raw"), false));
  EXPECT_EQ(registry.ReadString("Expand"), "%SystemRoot%\\x");
  std::uint8_t buffer[6] = {};
  EXPECT_EQ(registry.ReadBinaryData("Multi", buffer), 6);
  EXPECT_THROW((void)registry.ReadString("Multi"), RegistryError);
}

TYPED_TEST_P(RegistryContract, TextIsReadFromStringsAloneInOneRead) {
  TRegistry registry = this->Open("Text");
  registry.WriteString("Text", "Программа");
  registry.WriteExpandString("Path", "%ProgramFiles%\\x");
  registry.WriteString("Empty", "");
  registry.WriteInteger("Number", 7);
  // These bytes would spell "a" with its terminator in UTF-16, yet no text is expected below,
  // because the value's type is binary.
  const std::uint8_t bytes[] = {'a', 0, 0, 0};
  registry.WriteBinaryData("Bytes", bytes);
  struct Case {
    const char* name;
    // nullopt means "not a string or not there", which differs from the empty text expected for
    // "Empty".
    std::optional<std::string> text;
  };
  for (const Case& c :
       {Case{"Text", "Программа"}, Case{"Path", "%ProgramFiles%\\x"}, Case{"Empty", ""},
        Case{"Number", std::nullopt}, Case{"Bytes", std::nullopt}, Case{"Absent", std::nullopt}}) {
    const auto value = registry.ReadStringValue(c.name);
    EXPECT_EQ(value ? std::optional(value->text) : std::nullopt, c.text) << c.name;
  }
  registry.CloseKey();
  EXPECT_EQ(registry.ReadStringValue("Text"), std::nullopt) << "no key is open";
}

TYPED_TEST_P(RegistryContract, EachValueReportsItsTypeAndExpandStringsKeepTheirVariables) {
  using platform::RegistryDataType;
  TRegistry registry = this->Open("Kinds");
  registry.WriteString("Text", "abc");
  registry.WriteExpandString("Path", "%SystemRoot%\\system32");
  registry.WriteInteger("Number", 7);
  const std::uint8_t bytes[] = {1, 2};
  registry.WriteBinaryData("Bytes", bytes);
  {
    // A second handle on the key that `registry` still holds open; the value it sets must be
    // visible through that first object in the loop below.
    auto raw = this->store_->OpenKey(RegistryRoot::CurrentUser, this->P("Kinds"), false, false);
    ASSERT_NE(raw, nullptr);
    const std::uint8_t multi[] = {'a', 0, 0, 0, 0, 0};
    ASSERT_TRUE(raw->SetValue("Multi", platform::registry_type::MultiString, multi));
  }
  struct Case {
    const char* name;
    std::optional<RegistryDataType> type;
  };
  for (const Case& c :
       {Case{"Text", RegistryDataType::String}, Case{"Path", RegistryDataType::ExpandString},
        Case{"Number", RegistryDataType::Integer}, Case{"Bytes", RegistryDataType::Binary},
        Case{"Multi", RegistryDataType::Other}, Case{"Absent", std::nullopt}}) {
    // A multi-string is reported as Other, and an absent value has no type at all, so the result
    // is optional.
    EXPECT_EQ(registry.GetDataType(c.name), c.type) << c.name;
    const auto string = registry.ReadStringValue(c.name);
    EXPECT_EQ(string.has_value(),
              c.type == RegistryDataType::String || c.type == RegistryDataType::ExpandString)
        << c.name;
    // Only a value that was read as text has the flag; for the others there is nothing to
    // dereference.
    if (string) {
      EXPECT_EQ(string->expand, c.type == RegistryDataType::ExpandString) << c.name;
    }
  }
  EXPECT_EQ(registry.ReadStringValue("Path")->text, "%SystemRoot%\\system32");
  // Read back by another object, as the system stored it.
  TRegistry reader(*this->store_);
  ASSERT_TRUE(reader.OpenKeyReadOnly(this->P("Kinds")));
  EXPECT_EQ(reader.ReadString("Path"), "%SystemRoot%\\system32");
  // sizeof counts the literal's terminator, as the registry does: (21 + 1) * 2 = 44 bytes.
  EXPECT_EQ(reader.GetDataSize("Path"), static_cast<int>(sizeof u"%SystemRoot%\\system32"));
}

TYPED_TEST_P(RegistryContract, AWatchSeesEachChangeBelowItsKeyOnceAndNothingElse) {
  { this->Open("Watched\\Deep\\Deeper").WriteString("Before", "x"); }
  { this->Open("Beside").WriteString("Other", "x"); }
  platform::TRegistryWatch watch(*this->store_);
  ASSERT_TRUE(watch.Open(RegistryRoot::CurrentUser, this->P("Watched")));
  EXPECT_TRUE(watch.Watching());
  // The keys and values made before Open don't count; a watch reports only what happens after it
  // starts.
  EXPECT_FALSE(watch.Changed());
  { this->Open("Beside").WriteString("Other", "y"); }  // a key beside it is not watched
  EXPECT_FALSE(watch.Changed());

  { this->Open("Watched\\Deep\\Deeper").WriteString("After", "1"); }
  // The value changed two levels below the watched key, so the watch has to cover the whole
  // subtree. Asking also uses the report up, hence the false that follows.
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());  // reported once
  { this->Open("Watched\\Deep\\New"); }
  // A new subkey counts as a change even with no value written to it.
  EXPECT_TRUE(watch.Changed());
  {
    TRegistry registry = this->Open("Watched\\Deep\\Deeper");
    EXPECT_TRUE(registry.DeleteValue("Before"));
  }
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());

  platform::TRegistryWatch missing(*this->store_);
  // Opening a watch doesn't create the key. After the failure the object can still be asked, and
  // answers false.
  EXPECT_FALSE(missing.Open(RegistryRoot::CurrentUser, this->P("Missing")));
  EXPECT_FALSE(missing.Watching());
  EXPECT_FALSE(missing.Changed());
}

TYPED_TEST_P(RegistryContract, WithoutAnOpenKeyReadsAreEmptyAndWritesRaise) {
  TRegistry registry(*this->store_);
  // Starts with an entry in it to show that GetKeyNames clears the list even when no key is open.
  Names names{"stale"};
  EXPECT_EQ(registry.ReadString("Any"), "");
  EXPECT_FALSE(registry.ValueExists("Any"));
  EXPECT_EQ(registry.GetDataSize("Any"), -1);
  EXPECT_FALSE(registry.DeleteValue("Any"));
  registry.GetKeyNames(names);
  EXPECT_TRUE(names.empty());
  EXPECT_THROW(registry.WriteString("Any", "x"), RegistryError);
  EXPECT_THROW(registry.WriteInteger("Any", 1), RegistryError);
}

TYPED_TEST_P(RegistryContract, AKeyOpenedReadOnlyRefusesChanges) {
  { this->Open("Guarded").WriteString("Kept", "yes"); }
  TRegistry registry(*this->store_);
  ASSERT_TRUE(registry.OpenKeyReadOnly(this->P("Guarded")));
  EXPECT_EQ(registry.ReadString("Kept"), "yes");
  try {
    registry.WriteString("New", "no");
    ADD_FAILURE() << "the write went through";
  } catch (const RegistryError& error) {
    // The registry denies access, in any root: the user's rights are the matter.
    EXPECT_EQ(error.Message(), "Не удалось записать в реестр: HKEY_CURRENT_USER\\" +
                                   this->P("Guarded") +
                                   "\nДля этого изменения нужны права администратора.");
  }
  EXPECT_THROW(registry.WriteInteger("Kept", 1), RegistryError);
  EXPECT_FALSE(registry.DeleteValue("Kept"));
  ASSERT_TRUE(registry.OpenKey(this->P("Guarded"), false));
  EXPECT_EQ(registry.ReadString("Kept"), "yes");
  EXPECT_FALSE(registry.ValueExists("New"));
}

TYPED_TEST_P(RegistryContract, DeleteValueAndDeleteKeyReportWhetherSomethingWentAway) {
  {
    TRegistry registry = this->Open("Tree\\Init\\Deep\\Deeper");
    registry.WriteString("1", "ATZ");
    // Moves the same object up to Init. The "1" written there is separate from the one in Deeper,
    // and deleting it must not depend on or find the deeper one.
    ASSERT_TRUE(registry.OpenKey(this->P("Tree\\Init"), false));
    registry.WriteString("1", "AT&F");
    EXPECT_TRUE(registry.DeleteValue("1"));
    EXPECT_FALSE(registry.DeleteValue("1"));
    EXPECT_FALSE(registry.ValueExists("1"));
  }
  TRegistry registry(*this->store_);
  EXPECT_FALSE(registry.DeleteKey(this->P("Tree\\Absent")));
  ASSERT_TRUE(registry.OpenKey(this->P("Tree"), false));
  // The path is given from the root although Tree is open, and in another case. Init goes with
  // everything below it: Deep and Deeper are not emptied first.
  EXPECT_TRUE(registry.DeleteKey(this->P("tree\\INIT")));
  EXPECT_EQ(this->KeyNames("Tree"), Names{});
  EXPECT_FALSE(registry.OpenKey(this->P("Tree\\Init\\Deep"), false));
}

TYPED_TEST_P(RegistryContract, AnOpenKeyThatIsDeletedRefusesWrites) {
  TRegistry holder = this->Open("Doomed");
  TRegistry other(*this->store_);
  ASSERT_TRUE(other.DeleteKey(this->P("Doomed")));
  // The write must raise and not quietly bring the key back; the failed open on the next line
  // confirms that it stays deleted.
  EXPECT_THROW(holder.WriteString("Late", "x"), RegistryError);
  EXPECT_FALSE(other.OpenKey(this->P("Doomed"), false));
}

// A key's name holds at most 255 characters. A longer one is refused as a
// name, which no administrator could change.
TYPED_TEST_P(RegistryContract, AKeyNameOver255CharactersIsRefusedAsANameNotForRights) {
  TRegistry registry(*this->store_);
  const std::string longest(255, 'k');
  EXPECT_TRUE(registry.OpenKey(this->P(longest), true));
  std::string tooLong;
  for (int i = 0; i < 300; ++i) tooLong += "я";
  try {
    registry.OpenKeyForWriting(this->P(tooLong));
    ADD_FAILURE() << "a key of 300 characters was created";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.Message(),
              "Не удалось записать в реестр: HKEY_CURRENT_USER\\" + this->P(tooLong));
  }
  EXPECT_EQ(this->KeyNames(""), Names{longest});
}

REGISTER_TYPED_TEST_SUITE_P(
    RegistryContract, OpenWithoutCreateFindsOnlyExistingKeysAndCreatesNothing,
    PathsAreRelativeToTheRootWhicheverKeyIsOpen,
    NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling,
    SubKeysEnumerateByNameComparedInLowerCase, ValuesEnumerateInTheRegistryOrder,
    WrittenValuesReadBackWithTheirTypesAndSizes,
    OtherTypesAndAbsentIntegersRaiseAnErrorThatNamesTheValue,
    ExpandStringsReadUnexpandedAndUnknownTypesReadAsBinary,
    EachValueReportsItsTypeAndExpandStringsKeepTheirVariables, TextIsReadFromStringsAloneInOneRead,
    AWatchSeesEachChangeBelowItsKeyOnceAndNothingElse, WithoutAnOpenKeyReadsAreEmptyAndWritesRaise,
    AKeyOpenedReadOnlyRefusesChanges, DeleteValueAndDeleteKeyReportWhetherSomethingWentAway,
    AnOpenKeyThatIsDeletedRefusesWrites, AKeyNameOver255CharactersIsRefusedAsANameNotForRights);

// The in-memory store, fresh for every test.
struct MemoryStore {
  // Each call builds a separate store, so no test sees keys left by another.
  static std::unique_ptr<platform::RegistryStore> Make() {
    return std::make_unique<platform::MemoryRegistryStore>();
  }
  // A constant path is enough here because the store itself is new each time. A store that
  // outlives a test needs a different key per test, or a Cleanup that removes it.
  static std::string ScratchKey() { return "Software\\LumbrelTests\\Scratch"; }
  // Nothing to remove: the data goes when the fixture releases the store.
  static void Cleanup(platform::RegistryStore&, const std::string&) {}
  // Selects the creation-order branch in the value enumeration test.
  static bool ValuesInNameOrder() { return false; }
};

}  // namespace registry_contract
