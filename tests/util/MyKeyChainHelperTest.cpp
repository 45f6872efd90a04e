/*
 * Checks MyKeyChainHelper against an in-memory keychain that the fixture installs before each test
 * and removes after it. Each helper call reaches the store only through the installed
 * `platform::Keychain`, so a test can read `items` directly to see what was written. The tests
 * cover the query shape, overwriting, deletion by service, a password sharing its service with a
 * user name, and a refused write.
 */
#include "util/MyKeyChainHelper.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/Keychain.h"

namespace tracker {
namespace {

// A keychain that shows its items and can refuse to store.
class ItemsKeychain final : public platform::Keychain {
public:
    // When `refuse` is set, writes fail and the map is left as it was.
    bool set(const std::string& service, const std::string& account, const std::string& value) override {
        if (refuse) return false;
        // Keyed by the (service, account) pair, so writing the same pair twice overwrites the
        // value instead of adding an item.
        items[{service, account}] = value;
        return true;
    }
    std::optional<std::string> get(const std::string& service, const std::string& account) const override {
        auto it = items.find({service, account});
        return it == items.end() ? std::nullopt : std::optional(it->second);
    }
    // Reports success even when no item with that pair exists.
    bool remove(const std::string& service, const std::string& account) override {
        items.erase({service, account});
        return true;
    }

    bool refuse = false;
    std::map<std::pair<std::string, std::string>, std::string> items;
};

class MyKeyChainHelperTest : public ::testing::Test {
protected:
    // Installing in SetUp and clearing in TearDown keeps one test's items from reaching the next.
    void SetUp() override { platform::installKeychain(keychain); }
    void TearDown() override { platform::installKeychain(nullptr); }
    std::shared_ptr<ItemsKeychain> keychain = std::make_shared<ItemsKeychain>();
};

TEST_F(MyKeyChainHelperTest, ItemsPerServiceWithTheServiceAsAccount) {
    const auto query = MyKeyChainHelper::getKeyChainQuery("svc");
    EXPECT_EQ(query.itemClass, "genericPassword");
    EXPECT_EQ(query.service, "svc");
    // The account repeats the service, so each service holds at most one item, stored under the
    // key {service, service}.
    EXPECT_EQ(query.account, "svc");
    EXPECT_EQ(query.accessible, "afterFirstUnlock");

    EXPECT_EQ(MyKeyChainHelper::getUserNameWithService("name"), std::nullopt);
    MyKeyChainHelper::saveUserName("old", "name", "pw1", "pass");
    MyKeyChainHelper::saveUserName("张三", "name", "pw2", "pass");
    MyKeyChainHelper::saveUserID("42", "uid");
    // The second saveUserName overwrote both the user name and the password, leaving three items:
    // "name", "pass" and "uid".
    EXPECT_EQ(keychain->items.size(), 3u);
    EXPECT_EQ(keychain->items.at({"name", "name"}), "张三");
    EXPECT_EQ(MyKeyChainHelper::getUserNameWithService("name"), "张三");
    EXPECT_EQ(MyKeyChainHelper::getPasswordWithService("pass"), "pw2");
    EXPECT_EQ(MyKeyChainHelper::getUserIDWithService("uid"), "42");

    // Deleting removes both the user-name service and the password service, while the separate
    // "uid" item stays.
    MyKeyChainHelper::deleteWithUserNameService("name", "pass");
    EXPECT_EQ(MyKeyChainHelper::getUserNameWithService("name"), std::nullopt);
    EXPECT_EQ(MyKeyChainHelper::getPasswordWithService("pass"), std::nullopt);
    EXPECT_EQ(MyKeyChainHelper::getUserIDWithService("uid"), "42");
}

TEST_F(MyKeyChainHelperTest, SharedServiceKeepsThePassword) {
    MyKeyChainHelper::saveUserName("name", "one", "secret", "one");
    // Both writes land on the key {"one", "one"}. The password is written after the user name, so
    // reading the user name gives "secret" and only one item remains.
    EXPECT_EQ(MyKeyChainHelper::getUserNameWithService("one"), "secret");
    EXPECT_EQ(keychain->items.size(), 1u);
}

TEST_F(MyKeyChainHelperTest, RefusedSaveLeavesNothingStored) {
    MyKeyChainHelper::saveUserID("1", "uid");
    keychain->refuse = true;
    MyKeyChainHelper::saveUserID("2", "uid");
    // The refused save leaves no item under "uid", so the earlier value "1" does not survive a
    // failed write.
    EXPECT_EQ(MyKeyChainHelper::getUserIDWithService("uid"), std::nullopt);
}

}  // namespace
}  // namespace tracker
