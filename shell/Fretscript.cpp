// The program block: starts the application and runs its message loop.
int main()
{
    return 0;
}
