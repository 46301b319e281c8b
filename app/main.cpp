// quelvar: builds the application and runs it.
#include "app/shell/run.h"

int main(int argc, char** argv) { return runQuelvar(argc, argv); }
