int placeholder_1399;
