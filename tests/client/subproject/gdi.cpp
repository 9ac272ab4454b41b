// Returns 0, which main in client.cpp passes on as success.
int ClientGdi() {
    return 0;
}
