// Tests of the image-reader plug-in registry with test plug-ins: loading order, skipped plug-ins
// and image requests.
#include "graphics/ImageReaderPlugins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/graphics/TestPlugins.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtExceptionHandler.h"

namespace {

// Counts its calls and hands out a buffer of its own, or null when refusing.
struct CountingAllocation {
    // Counts a refused call too, because the count goes up before the refusal is looked at: the
    // "allocation refused" case expects 1 call together with a null result.
    int calls = 0;
    bool refuse = false;
    // Owns the pixels that allocate hands out. The pointer stays good until the next assign or
    // until this object goes, so the object must outlive the use of the image.
    std::vector<uint32_t> buffer;

    // Static, so that it can be passed as a plain function pointer; userData brings the object
    // back and must point to a CountingAllocation.
    static uint32_t* allocate(size_t count, void* userData) {
        CountingAllocation* self = static_cast<CountingAllocation*>(userData);
        ++self->calls;
        if (self->refuse)
            return nullptr;
        self->buffer.assign(count, 0);
        return self->buffer.data();
    }
};

}  // namespace

// A request loads the plug-ins by itself, since loadAll is not called here. Finding none is no
// fault: the request returns false and the status stays empty.
TEST(ImageReaderPluginsTest, ADirectoryWithoutSharedObjectsAnswersNoRequest) {
    TestPluginDir dir;
    dir.plugins.writeFile("readme.txt", "not a plug-in");
    // A working plug-in under a name that does not end in ".so", so the name alone keeps it from
    // being loaded.
    dir.add(IMAGE_READER_PLUGIN_FIRST, "first.so.1");
    const std::string image = dir.image("a.tpl", "2 2 ff 5");
    ImageReaderPlugins registry;
    BtExceptionHandler status;
    bool answer = false;
    EXPECT_FALSE(registry.checkReadAccess(image.c_str(), &answer, status));
    // Loaded means that the directory has been gone through, not that a plug-in was found; the
    // count is still 0.
    EXPECT_TRUE(registry.isLoaded());
    EXPECT_EQ(0, registry.count());
    EXPECT_EQ(nullptr, registry.findPlugin(image.c_str()));
    EXPECT_EQ("", StatusText(status));
}

TEST(ImageReaderPluginsTest, PluginsLoadInNameOrderAndTheFirstSupportingOneServes) {
    struct Case {
        const char* label;
        const char* firstName;
        const char* secondName;
        // The test plug-in gives the file's stamp times 10 plus its id. The image below has stamp
        // 5, so plug-in 1 answers 5 * 10 + 1 = 51 and plug-in 2 answers 52.
        int64_t stamp;
    };
    // Time stamps end in the serving plug-in's id.
    const Case cases[] = {
        {"plug-in 1 sorts first", "a.so", "b.so", 51},
        {"plug-in 2 sorts first", "b.so", "a.so", 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestPluginDir dir;
        // Plug-in 1 is copied first in both cases, so a change of the serving plug-in can come
        // from the file names and not from the order of copying.
        dir.add(IMAGE_READER_PLUGIN_FIRST, c.firstName);
        dir.add(IMAGE_READER_PLUGIN_SECOND, c.secondName);
        const std::string image = dir.image("a.tpl", "2 2 ff 5");
        ImageReaderPlugins registry;
        BtExceptionHandler status;
        int64_t stamp = 0;
        ASSERT_TRUE(registry.timestamp(image.c_str(), &stamp, status));
        EXPECT_EQ(c.stamp, stamp);
        // Asserted rather than expected, because plugin(0) below needs an entry to exist.
        ASSERT_EQ(2, registry.count());
        EXPECT_EQ(dir.plugins / "a.so", registry.plugin(0).path().cStr());
        EXPECT_EQ("", StatusText(status));
    }
}

// Puts an unusable "a.so" before a good "b.so", so that loading has to go on after the failure.
// The log shows how far the bad one got: a missing release or error-message function is found
// before init is called, while the failing init has to run to fail.
TEST(ImageReaderPluginsTest, APluginThatCannotBeUsedIsSkippedWithAWarningAndNeverInitialised) {
    struct Case {
        const char* label;
        const char* module;
        // "@" stands for the path of the bad file, which differs from run to run; WithPath puts it
        // in before the comparison.
        const char* messages;
        const char* log;
    };
    // The last two cases expect no message: a library without the init function, or a file that is
    // no library, is passed over silently. No case expects a release line for the bad plug-in.
    const Case cases[] = {
        {"init fails", IMAGE_READER_PLUGIN_INIT_FAILS,
         "E:Failure status received from orvik_init_image_reader_plugin.\n"
         "W:Error loading image reading plugin: @\n",
         "init 1\ninit 2\n"},
        {"no release function", IMAGE_READER_PLUGIN_WITHOUT_RELEASE,
         "E:Plugin does not contain the function: orvik_release_image_reader_plugin.\n"
         "W:Error loading image reading plugin: @\n",
         "init 2\n"},
        {"no error-message function", IMAGE_READER_PLUGIN_WITHOUT_ERROR_MESSAGE,
         "E:Plugin does not contain the function: orvik_image_reader_get_error_message.\n"
         "W:Error loading image reading plugin: @\n",
         "init 2\n"},
        {"no init function", IMAGE_READER_PLUGIN_WITHOUT_INIT, "", "init 2\n"},
        {"no shared object", nullptr, "", "init 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestPluginDir dir;
        // A null module stands for the file that is merely named like a shared object.
        const std::string path = c.module != nullptr ? dir.add(c.module, "a.so")
                                                     : dir.plugins.writeFile("a.so", "not a library");
        dir.add(IMAGE_READER_PLUGIN_SECOND, "b.so");
        ImageReaderPlugins registry;
        BtExceptionHandler status;
        registry.loadAll(status);
        EXPECT_EQ(WithPath(c.messages, path), StatusText(status));
        ASSERT_EQ(1, registry.count());
        EXPECT_EQ(dir.plugins / "b.so", registry.plugin(0).path().cStr());
        EXPECT_EQ(c.log, dir.log());
    }
}

// File mode bits do not stop a privileged user from reading, so the loading runs in a child
// process without privileges. The child returns its findings as text, which the parent compares.
TEST(ImageReaderPluginsTest, AnUnreadablePluginIsReportedAndSkipped) {
    TestPluginDir dir;
    const std::string path = dir.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    ASSERT_EQ(0, chmod(path.c_str(), 0));
    bool dropped = false;
    const ChildOutcome outcome = ForkUnprivileged(
        [] {
            ImageReaderPlugins registry;
            BtExceptionHandler status;
            registry.loadAll(status);
            return std::to_string(registry.count()) + "\n" + StatusText(status);
        },
        &dropped);
    // With privileges kept, the file would still be readable and the expected message would not
    // come, so the result is not judged.
    if (!dropped)
        GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ("0\nE:No read permission.\nW:Error loading plugin: " + path + "\n", outcome.output);
}

// Follows one registry through load, repeated load, release and reload, with the plug-ins' log as
// witness. A release line can be written only while the library's code is still mapped.
TEST(ImageReaderPluginsTest, PluginsLoadOnceAndAreReleasedBeforeTheirLibraryCloses) {
    TestPluginDir dir;
    dir.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    {
        ImageReaderPlugins registry;
        BtExceptionHandler status;
        registry.loadAll(status);
        // Added after the first load. The second loadAll leaves it out, as the registry is already
        // loaded; it is picked up after releaseAll has reset that state.
        dir.add(IMAGE_READER_PLUGIN_SECOND, "b.so");
        registry.loadAll(status);
        EXPECT_EQ(1, registry.count());
        registry.releaseAll();
        EXPECT_FALSE(registry.isLoaded());
        EXPECT_EQ(0, registry.count());
        EXPECT_EQ("init 1\nrelease 1\n", dir.log());
        registry.loadAll(status);
        EXPECT_EQ(2, registry.count());
    }
    // The last two lines come from the registry's destructor at the end of the block, which
    // releases in loading order.
    EXPECT_EQ("init 1\nrelease 1\ninit 1\ninit 2\nrelease 1\nrelease 2\n", dir.log());
}

TEST(ImageReaderPluginsTest, ReadAccessAndTimeStampCarryThePluginsMessages) {
    TestPluginDir dir;
    dir.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    const std::string good = dir.image("good.tpl", "2 2 ff 5");
    // Set up to fail twice: "noaccess" makes the access check fail, and stamp 0 makes the time
    // stamp request fail.
    const std::string locked = dir.image("locked.tpl", "2 2 ff 0 noaccess");
    const std::string other = dir.files.writeFile("other.png", "PNG");
    ImageReaderPlugins registry;

    struct Case {
        const char* label;
        std::string path;
        bool supported;
        bool answer;
        const char* messages;
    };
    // A refusal gives two messages, first the plug-in's own and then the general one. An
    // unsupported file gives none, because no plug-in was asked.
    const Case cases[] = {
        {"readable", good, true, true, ""},
        {"refused", locked, true, false, "E:tpl: no access to @\nE:Unable to open \"@\".\n"},
        {"not supported", other, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler status;
        // Starts as the opposite of the expected answer, so a call that forgets to set it is
        // noticed.
        bool answer = !c.answer;
        EXPECT_EQ(c.supported, registry.checkReadAccess(c.path.c_str(), &answer, status));
        if (c.supported) {
            EXPECT_EQ(c.answer, answer);
        }
        EXPECT_EQ(WithPath(c.messages, c.path), StatusText(status));
    }

    BtExceptionHandler status;
    int64_t stamp = -1;
    // The plug-in reports failure as stamp 0. The registry turns that into false and leaves the
    // caller's -1 in place.
    EXPECT_FALSE(registry.timestamp(locked.c_str(), &stamp, status));
    EXPECT_EQ(-1, stamp);
    EXPECT_EQ("E:tpl: no time stamp for " + locked + "\n", StatusText(status));
}

TEST(ImageReaderPluginsTest, ReadImageFillsAllocatedPixelsAndClosesEveryHandleItOpened) {
    TestPluginDir dir;
    dir.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    ImageReaderPlugins registry;
    BtExceptionHandler loading;
    // Loaded ahead of the cases, so that the "init 1" line is in the log before the first slice is
    // taken.
    registry.loadAll(loading);
    struct Case {
        const char* label;
        std::string fields;
        bool refuse;
        int allocations;
        const char* messages;
    };
    // The plug-in itself accepts width 40000, so that limit is the registry's. Sizes are judged
    // before memory is asked for, hence 0 allocations in those cases.
    const Case cases[] = {
        {"read", "3 2 11223344 1", false, 1, ""},
        {"width 0", "0 2 ff 1", false, 0, "E:tpl: no width\n"},
        {"negative height", "2 -1 ff 1", false, 0, "E:tpl: no height\n"},
        {"too wide", "40000 1 ff 1", false, 0, "E:Image size 40000 x 1 is out of range.\n"},
        {"allocation refused", "3 2 ff 1", true, 1, "E:Unable to allocate image.\n"},
        // The plug-in's message holds a "%", which stays text.
        {"fill fails", "3 2 ff 1 nofill", false, 1, "E:tpl: fill failed, 100% sure\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string image = dir.image("x.tpl", c.fields);
        CountingAllocation allocation;
        allocation.refuse = c.refuse;
        BtExceptionHandler status;
        int width = -1;
        int height = -1;
        // The cases share one log that grows, so the length before the call marks where this
        // case's lines begin.
        const std::string logBefore = dir.log();
        uint32_t* pixels = registry.readImage(image.c_str(), &width, &height, CountingAllocation::allocate,
                                              &allocation, status);
        EXPECT_EQ(c.allocations, allocation.calls);
        EXPECT_EQ(c.messages, StatusText(status));
        // One open and one close also after a failure. The test plug-in has 8 image slots, so
        // handles left open would use them up.
        EXPECT_EQ("open 1\nclose 1\n", dir.log().substr(logBefore.size()));
        if (c.messages[0] == '\0') {
            // The result is the allocator's own buffer, not a copy.
            ASSERT_EQ(allocation.buffer.data(), pixels);
            EXPECT_EQ(3, width);
            EXPECT_EQ(2, height);
            // 3 x 2 gives 6 pixels, each holding the file's hex word unchanged.
            EXPECT_EQ(std::vector<uint32_t>(6, 0x11223344u), allocation.buffer);
        } else {
            EXPECT_EQ(nullptr, pixels);
            EXPECT_EQ(-1, width);
        }
    }
}

TEST(ImageReaderPluginsTest, ImageSizeOpensAsksAndClosesReportingOnTheProcessStatus) {
    TestPluginDir dir;
    dir.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    ImageReaderPlugins registry;
    // This handler is shared by the whole process, so messages of earlier tests must go before the
    // text is compared.
    BtGlobalExceptionHandler.clear();
    int width = 0;
    int height = 0;
    EXPECT_TRUE(registry.imageSize(dir.image("a.tpl", "7 3 ff 1").c_str(), &width, &height));
    EXPECT_EQ(7, width);
    EXPECT_EQ(3, height);
    EXPECT_FALSE(registry.imageSize(dir.image("b.tpl", "7 0 ff 1").c_str(), &width, &height));
    // Still 3 from the first call: a failed request leaves the caller's height alone.
    EXPECT_EQ(3, height);
    EXPECT_EQ("E:tpl: no height\n", StatusText(BtGlobalExceptionHandler));
    // Begins with "TPL", so the plug-in supports it, but "seven" is no number and opening fails.
    // With no handle there is nothing to close, which is why the log ends in an "open".
    const std::string broken = dir.files.writeFile("c.tpl", "TPL seven");
    EXPECT_FALSE(registry.imageSize(broken.c_str(), &width, &height));
    EXPECT_EQ("init 1\nopen 1\nclose 1\nopen 1\nclose 1\nopen 1\n", dir.log());
    BtGlobalExceptionHandler.clear();
}

TEST(ImageReaderPluginsTest, HandlesComeFromTheSupportingPluginOnly) {
    TestPluginDir dir;
    dir.add(IMAGE_READER_PLUGIN_FIRST, "a.so");
    ImageReaderPlugins registry;
    const std::string image = dir.image("a.tpl", "1 1 ff 1");
    const std::pair<ImageReaderPlugin*, int> opened = registry.openWithSupportingPlugin(image.c_str());
    ASSERT_NE(nullptr, opened.first);
    // Handle 0 is valid, being the test plug-in's first slot; failure is told by -1.
    EXPECT_LE(0, opened.second);
    registry.closeImage(opened.first, opened.second);
    const std::string other = dir.files.writeFile("b.png", "PNG");
    const std::pair<ImageReaderPlugin*, int> none = registry.openWithSupportingPlugin(other.c_str());
    EXPECT_EQ(nullptr, none.first);
    EXPECT_EQ(-1, none.second);
    // A null plug-in, as returned for an unsupported file, can be passed on to both calls: opening
    // gives -1 and closing does nothing. The log confirms that neither reached a plug-in.
    EXPECT_EQ(-1, registry.openImage(nullptr, image.c_str()));
    registry.closeImage(nullptr, 0);
    EXPECT_EQ("init 1\nopen 1\nclose 1\n", dir.log());
}
