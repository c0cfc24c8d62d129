// TestPlugins: a temporary plug-in directory holding copies of the test image-reader plug-ins.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "tests/support/ScratchDir.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtStr.h"

/// A scratch directory made the plug-in directory, with a log that the test plug-ins append
/// their init, release, open and close calls to (TPL_LOG). The directory and log variable are
/// reset when it goes.
class TestPluginDir {
public:
    TestPluginDir() : logPath(files / "plugin.log") {
        BtSetPluginsDir(BtStr(plugins.path().c_str()));
        setenv("TPL_LOG", logPath.c_str(), 1);
    }
    ~TestPluginDir() {
        unsetenv("TPL_LOG");
        BtResetPluginsDir();
    }

    /// Copies the module at from into the plug-in directory under name; returns its path.
    std::string add(const char* from, const std::string& name) const {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(plugins / name, std::ios::binary);
        out << in.rdbuf();
        EXPECT_TRUE(in.good() && out.good()) << "copying " << from;
        return plugins / name;
    }

    /// Writes a test image file "TPL <fields>" outside the plug-in directory.
    std::string image(const std::string& name, const std::string& fields) const {
        return files.writeFile(name, "TPL " + fields + "\n");
    }

    /// The calls logged so far, one "<call> <plug-in id>" per line.
    std::string log() const { return ReadFileText(logPath); }

    ScratchDir plugins;
    ScratchDir files;

private:
    std::string logPath;
};
