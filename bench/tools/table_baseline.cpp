// The least a C++ command-line tool does: start, print one line through
// iostream, exit. table_bench times quelvar-table against it.
#include <iostream>

int main() {
    std::cout << "range,dx,dy,elevation_clicks,windage_clicks\n";
    return 0;
}
