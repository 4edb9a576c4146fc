#pragma once

namespace pelk::PelkLinkMain {

// The process entry: chooses the application or a command-line flow from the arguments and returns
// the exit status.
int main(int argc, char** argv);

}  // namespace pelk::PelkLinkMain
