int placeholder_23441;
int main(){}
