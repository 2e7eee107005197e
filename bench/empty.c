/* The floor of any process: an empty C program. */
int main(void) { return 0; }
