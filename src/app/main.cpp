// Program entry (replaced by the application object).
int main() { return 0; }
