// The server tests, plus two modes for ctest's setup and cleanup steps that start one PostgreSQL
// cluster for the whole run: --pg-start FILE and --pg-stop FILE (FILE holds the cluster's folder).
#include "serverkit/PostgresCluster.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>

using zuno::server::test::PostgresCluster;

namespace {
std::string ReadFolder(const char* file) {
    std::ifstream in(file);
    std::string folder;
    std::getline(in, folder);
    return folder;
}
} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc == 3 && std::strcmp(argv[1], "--pg-start") == 0) {
        PostgresCluster::Stop(ReadFolder(argv[2])); // one left behind by an interrupted run
        try {
            const std::string folder = PostgresCluster::Start();
            std::ofstream(argv[2]) << folder << "\n";
            return 0;
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
            return 1;
        }
    }
    if (argc == 3 && std::strcmp(argv[1], "--pg-stop") == 0) {
        PostgresCluster::Stop(ReadFolder(argv[2]));
        std::remove(argv[2]);
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
