// The crash reporter's metadata and switch, and the secure key storage.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Application.h"
#include "platform/CrashReporter.h"
#include "platform/SecureKeyStorage.h"
#include "TempFolder.h"

namespace {

using platform::CrashReporter;
using platform::SecureKeyStorage;

// The reporter is one shared instance, so the test clears old metadata first and puts back the
// report path and the capture switch before it ends.
TEST(CrashReporter, KeepsUserMetadataAndTheCaptureSwitch) {
    platform_test::TempFolder folder;
    CrashReporter& r = CrashReporter::instance();
    const std::string previousPath = r.ReportFilePath();
    r.SetReportFilePath(folder.file("crash_reports.jsonl"));  // keep reports out of the real data folder
    r.ClearUserMetadata();
    r.SetUserMetadata("panels", "UiCanvas_Home");
    r.SetUserMetadata("block", "none");
    // Setting a name again replaces its value, so three calls leave two entries.
    r.SetUserMetadata("panels", "UiCanvas_Home, UiCanvas_Shop");
    EXPECT_EQ(r.GetUserMetadata("panels"), "UiCanvas_Home, UiCanvas_Shop");
    EXPECT_EQ(r.GetUserMetadata("block"), "none");
    // A name that was never set gives no value, which differs from an empty text.
    EXPECT_FALSE(r.GetUserMetadata("fps"));
    EXPECT_EQ(r.UserMetadata().size(), 2u);

    EXPECT_TRUE(r.ExceptionCaptureEnabled());
    r.SetExceptionCaptureEnabled(false);
    EXPECT_FALSE(r.ExceptionCaptureEnabled());
    // Reports are accepted in either state and never disturb the metadata.
    r.ReportException("InvalidOperationException", "boom", "at Main.Update");
    // make_exception_ptr builds the exception without a throw, so this covers the overload for
    // captured C++ exceptions.
    r.ReportException(std::make_exception_ptr(std::runtime_error("boom")), "");
    r.ReportMessage("hello");
    r.SetExceptionCaptureEnabled(true);
    // A null exception pointer is passed with capture switched on again, so the call cannot be
    // skipped merely because capture is off; it must return and leave both entries alone.
    r.ReportException(nullptr, "");
    EXPECT_EQ(r.UserMetadata().size(), 2u);
    r.ClearUserMetadata();
    EXPECT_TRUE(r.UserMetadata().empty());
    r.SetReportFilePath(previousPath);
}

TEST(SecureKeyStorage, StoresReplacesAndDeletesSecrets) {
    // Key files live in the persistent data folder: use a scratch one, never the player's.
    platform_test::TempFolder folder;
    // The data path is shared by the whole process. It is put back before folder is destroyed, so
    // later code does not point at a deleted directory.
    const std::string previousData = platform::Application::persistentDataPath();
    platform::Application::SetPersistentDataPath(folder.path());
    SecureKeyStorage& s = SecureKeyStorage::instance();
    // The zero byte and the bytes above 0x7f show that keys are kept as raw bytes; handling them
    // as a C string would stop at the first byte.
    const std::vector<uint8_t> key1 = {0x00, 0x01, 0xfe, 0xff};
    const std::vector<uint8_t> key2(32, 0xab);
    EXPECT_FALSE(s.Get("account-password-key"));
    EXPECT_TRUE(s.Set("account-password-key", key1));
    EXPECT_EQ(s.Get("account-password-key"), key1);
    EXPECT_TRUE(s.Set("account-password-key", key2));
    EXPECT_EQ(s.Get("account-password-key"), key2);
    EXPECT_TRUE(s.Set("empty", {}));
    // An empty key is still a stored key: Get returns an empty vector, not a missing value, and
    // the Delete below confirms there was something to remove.
    EXPECT_EQ(s.Get("empty"), std::vector<uint8_t>{});
    EXPECT_TRUE(s.Delete("account-password-key"));
    // Delete reports whether a key was there, so the second call returns false.
    EXPECT_FALSE(s.Delete("account-password-key"));
    EXPECT_FALSE(s.Get("account-password-key"));
    EXPECT_TRUE(s.Delete("empty"));
    platform::Application::SetPersistentDataPath(previousData);
}

}  // namespace
